// zarvelin_preset_report <preset folder>
// Renders every preset below the folder through the processor on recorded material (the build's
// fluidsynth renders and the recorded voices) and on generated material, and prints the measures
// as Markdown on standard output.

#include "tools/preset_report/ReportTables.h"

#include <juce_events/juce_events.h>

#include <cstdlib>
#include <iostream>

namespace
{
// The processor installs the factory presets into the configuration folder it finds: give it a
// temporary one, so that the tool never writes into the user's.
class TemporaryConfigHome
{
public:
    TemporaryConfigHome()
    {
        folder.createDirectory();
        ::setenv ("XDG_CONFIG_HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~TemporaryConfigHome() { folder.deleteRecursively(); }

private:
    const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                  .getChildFile ("zarvelin-preset-report-" + juce::String::toHexString (juce::Random().nextInt64()));
};
} // namespace

int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "usage: zarvelin_preset_report <preset folder>\n";
        return 2;
    }

    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);

    if (! folder.getChildFile (preset_analysis::referencePresetPath).existsAsFile())
    {
        std::cerr << folder.getFullPathName() << " holds no " << preset_analysis::referencePresetPath << '\n';
        return 1;
    }

    const juce::ScopedJuceInitialiser_GUI framework;
    const TemporaryConfigHome configHome;
    const preset_analysis::MeasurementSettings settings;
    const auto session = preset_analysis::prepareRecordedSession (juce::File (ZARVELIN_RECORDED_PARTS_FOLDER),
                                                                  juce::File (ZARVELIN_SPEECH_FOLDER));
    writeReport (std::cout, preset_analysis::measurePresetFolderOnRecordings (folder, session), session,
                 preset_analysis::measurePresetFolder (folder, settings), settings);
    return 0;
}
