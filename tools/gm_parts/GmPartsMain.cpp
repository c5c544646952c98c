// zarvelin_gm_parts FOLDER: writes <part>.mid for every General MIDI part into FOLDER.

#include "GmParts.h"

#include <iostream>

int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "usage: zarvelin_gm_parts FOLDER\n";
        return 1;
    }

    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    if (! folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    for (const auto& part : gm_parts::allParts())
    {
        const auto file = folder.getChildFile (juce::String (part.name) + ".mid");
        file.deleteFile();
        juce::FileOutputStream stream (file);
        if (! stream.openedOk() || ! gm_parts::makeMidiFile (part).writeTo (stream, 1))
        {
            std::cerr << "cannot write " << file.getFullPathName() << "\n";
            return 1;
        }
    }
    return 0;
}
