/*
 * Loads a preset from fuzzed bytes, through a file or as pasted text, and checks that the values
 * it reaches survive being written out and read back. Slot 0 takes the input and must pass the
 * range check; it then writes its own preset, which slot 1 reads. Slot 0 must not be requested
 * again before the comparison, as that would reset it.
 */
#include "fuzz_entries.h"
#include "parameter_checks.h"
#include "reused_processors.h"

namespace
{
std::string valuesDifferFault (ZarvelinOruAudioProcessor& expected, ZarvelinOruAudioProcessor& actual,
                               const std::string& what)
{
    // Only parameter values are compared, and exactly; the preset's name and index may differ.
    for (int index = 0; index < ZarvelinOruAudioProcessor::numParameters; ++index)
        if (actual.getParameter (index) != expected.getParameter (index))
            return what + " does not bring back parameter " + std::to_string (index);
    return {};
}

// Whatever a preset reached, saving it to a file and opening that file must reach it again.
std::string fileRoundTripFault (ZarvelinOruAudioProcessor& opened)
{
    const auto file = opened.presetFolder.getChildFile ("fuzz saved.vnpreset");
    if (! opened.savePresetFile (file))
        return "the preset could not be saved";

    auto& reopened = fuzz::freshProcessor (1);
    reopened.openPresetFile (file);
    // Deleted before the comparison, so a reported difference leaves no file behind for the next
    // input.
    file.deleteFile();
    return valuesDifferFault (opened, reopened, "the saved file");
}

std::string clipboardRoundTripFault (ZarvelinOruAudioProcessor& pasted)
{
    juce::String text;
    pasted.presetToText (text);

    auto& repasted = fuzz::freshProcessor (1);
    repasted.pastePresetText (text);
    return valuesDifferFault (pasted, repasted, "the copied text");
}
} // namespace

std::string fuzz::openPresetFile (const uint8_t* data, size_t size)
{
    auto& processor = freshProcessor (0);
    const auto file = processor.presetFolder.getChildFile ("fuzz input.vnpreset");
    // A failed write is reported, since opening the file would then not test these bytes.
    if (! file.replaceWithData (data, size))
        return "the input could not be written to " + file.getFullPathName().toStdString();

    processor.openPresetFile (file);
    // The values are already loaded, so the file can go before any check returns early.
    file.deleteFile();

    const auto rangeFault = parameterRangeFault (processor);
    return rangeFault.empty() ? fileRoundTripFault (processor) : rangeFault;
}

// The clipboard's bytes become a String the way the framework reads an X11 selection.
std::string fuzz::pasteClipboardText (const uint8_t* data, size_t size)
{
    auto& processor = freshProcessor (0);
    processor.pastePresetText (juce::String::fromUTF8 (reinterpret_cast<const char*> (data), (int) size));

    const auto rangeFault = parameterRangeFault (processor);
    return rangeFault.empty() ? clipboardRoundTripFault (processor) : rangeFault;
}
