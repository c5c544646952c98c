// Writes the parameter description file of the VST2 plug-in: for every parameter its index and
// its default as a normalised value, from the parameter table. Names, labels and texts are left
// out, so hosts keep asking the plug-in for them.

#include "core/ParameterManager.h"

#include <juce_core/juce_core.h>

#include <iostream>

int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "usage: zarvelin_vst2_parameter_info OUT.vstxml\n";
        return 1;
    }

    const ParameterManager parameters;
    juce::XmlElement root ("VSTPluginProperties");
    auto* structure = root.createNewChildElement ("VSTParametersStructure");
    for (int index = 0; index < parameters.getNumParameters(); ++index)
    {
        auto* parameter = structure->createNewChildElement ("Param");
        parameter->setAttribute ("id", index);
        parameter->setAttribute ("defaultValue", parameters.plainToNormalised (index, parameters.getDefaultValue (index)));
    }

    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1]));
    if (! root.writeTo (file))
    {
        std::cerr << "cannot write " << file.getFullPathName() << "\n";
        return 1;
    }
    return 0;
}
