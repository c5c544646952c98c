/*
 * Finds the preset files, measures them on several threads and searches the results for the
 * reference and for near neighbours. The workers only read the path list and the prepared
 * materials, and they take their work from one atomic counter. Each result lands at the index of
 * its path, so the order doesn't depend on which thread finishes first.
 */
#include "tools/preset_analysis/PresetLibrary.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <thread>

namespace preset_analysis
{
namespace
{
juce::StringArray presetPathsBelow (const juce::File& folder)
{
    juce::StringArray paths;

    for (const auto& file : folder.findChildFiles (juce::File::findFiles, true, "*.vnpreset"))
        paths.add (file.getRelativePathFrom (folder));

    paths.sort (false);
    return paths;
}
} // namespace

std::vector<MeasuredPreset> measurePresetFolder (const juce::File& folder, const MeasurementSettings& settings)
{
    const auto paths = presetPathsBelow (folder);
    const auto takes = prepareMaterials (settings);
    // Sized in full before the threads start: they write to distinct elements without a lock,
    // which a growing vector would not allow.
    std::vector<MeasuredPreset> presets ((size_t) paths.size());
    std::atomic<int> next { 0 };

    const auto work = [&]
    {
        for (int i = next++; i < paths.size(); i = next++)
            presets[(size_t) i] = { paths[i], measurePreset (folder.getChildFile (paths[i]), takes, settings) };
    };

    // hardware_concurrency may return 0 when the count is unknown, and the clamp then still gives
    // one worker.
    const auto threadCount = std::clamp (std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> threads;

    for (unsigned t = 0; t < threadCount; ++t)
        threads.emplace_back (work);

    for (auto& thread : threads)
        thread.join();

    return presets;
}

int indexOfReference (const std::vector<MeasuredPreset>& presets)
{
    for (size_t i = 0; i < presets.size(); ++i)
        if (presets[i].path == referencePresetPath)
            return (int) i;

    return -1;
}

Neighbour closestOther (const std::vector<MeasuredPreset>& presets, size_t index)
{
    // Without another preset this start value is returned, so an infinite distance means that no
    // neighbour exists.
    Neighbour closest { index, std::numeric_limits<double>::infinity() };

    for (size_t other = 0; other < presets.size(); ++other)
    {
        if (other == index)
            continue;

        const auto distance = fingerprintDistance (presets[index].measurement.fingerprint, presets[other].measurement.fingerprint);

        if (distance < closest.distance)
            closest = { other, distance };
    }

    return closest;
}

juce::String titleOf (const MeasuredPreset& preset)
{
    // "Factory/00 - Clean Init.vnpreset" becomes "00 - Clean Init".
    return preset.path.fromLastOccurrenceOf ("/", false, false).upToLastOccurrenceOf (".vnpreset", false, false);
}
} // namespace preset_analysis
