#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// Writes the `size` bytes of `source` to a hidden file beside `target` and renames it over the
// target once every byte is on the disk, so a reader, or another writer at the same moment, sees
// either the old file or the complete new one. The written size is checked because the
// framework's file writer misses short writes (a full disk, a file-size limit). `beforeRename`,
// when given, runs on the complete temporary file and can stop the replacement by returning false.
// On failure the target is left as it was and the temporary file is deleted.
bool writeBesideThenRename (const juce::File& target, juce::InputStream& source, juce::int64 size,
                            const std::function<bool (const juce::File&)>& beforeRename = {});
