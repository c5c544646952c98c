#pragma once

// The fuzzed entry points. Each takes one input's bytes, drives a fresh processor with them and
// returns what went wrong, empty when nothing did; crashes, hangs and undefined behaviour are left
// to the sanitizers and the fuzzer. The libFuzzer targets and the corpus replay test run the same
// functions; a target's name is also the name of its corpus folder.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz
{
using EntryFunction = std::string (*) (const uint8_t* data, size_t size);

struct Entry
{
    const char* name;
    EntryFunction run;
};

// The bytes as a host hands over a state.
std::string restoreHostState (const uint8_t* data, size_t size);
// The bytes as choices building a "Root" document of parameter children, restored as a state.
std::string restoreBuiltHostState (const uint8_t* data, size_t size);
// The bytes written to a preset file in a temporary folder and opened.
std::string openPresetFile (const uint8_t* data, size_t size);
// The bytes as the clipboard hands them over, pasted as a preset.
std::string pasteClipboardText (const uint8_t* data, size_t size);
// Parameter values and texts: display texts, parsed texts and stored value texts.
std::string convertParameterTexts (const uint8_t* data, size_t size);
// Rates, layouts, parameter changes, block sizes and samples, run through processBlock.
std::string processBlocks (const uint8_t* data, size_t size);
// The bytes as a zip archive imported into a preset folder.
std::string importZipArchive (const uint8_t* data, size_t size);
// The bytes as choices building a folder (files, presets, sub-folders, links, FIFOs), exported as
// a zip archive and imported back.
std::string exportZipFolder (const uint8_t* data, size_t size);

inline const std::array<Entry, 8>& entries()
{
    static const std::array<Entry, 8> table { {
        { "host_state", restoreHostState },
        { "host_state_structured", restoreBuiltHostState },
        { "preset_file", openPresetFile },
        { "clipboard", pasteClipboardText },
        { "parameter_text", convertParameterTexts },
        { "process_block", processBlocks },
        { "zip_import", importZipArchive },
        { "zip_export", exportZipFolder },
    } };
    return table;
}
} // namespace fuzz
