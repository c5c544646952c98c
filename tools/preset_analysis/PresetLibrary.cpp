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

// Runs `measure` (relative path) for every preset on up to eight threads.
template <typename Result, typename Measure>
std::vector<Result> inParallel (const juce::StringArray& paths, Measure measure)
{
    std::vector<Result> results ((size_t) paths.size());
    std::atomic<int> next { 0 };

    const auto work = [&]
    {
        for (int i = next++; i < paths.size(); i = next++)
            results[(size_t) i] = measure (paths[i]);
    };

    const auto threadCount = std::clamp (std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> threads;

    for (unsigned t = 0; t < threadCount; ++t)
        threads.emplace_back (work);

    for (auto& thread : threads)
        thread.join();

    return results;
}
} // namespace

std::vector<MeasuredPreset> measurePresetFolder (const juce::File& folder, const MeasurementSettings& settings)
{
    const auto takes = prepareMaterials (settings);
    return inParallel<MeasuredPreset> (presetPathsBelow (folder), [&] (const juce::String& path)
    {
        return MeasuredPreset { path, measurePreset (folder.getChildFile (path), takes, settings) };
    });
}

std::vector<RecordedPreset> measurePresetFolderOnRecordings (const juce::File& folder, const RecordedSession& session)
{
    return inParallel<RecordedPreset> (presetPathsBelow (folder), [&] (const juce::String& path)
    {
        return RecordedPreset { path, measureOnRecordings (folder.getChildFile (path), session) };
    });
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

juce::String titleOf (const juce::String& path)
{
    return path.fromLastOccurrenceOf ("/", false, false).upToLastOccurrenceOf (".vnpreset", false, false);
}

juce::String titleOf (const MeasuredPreset& preset)
{
    return titleOf (preset.path);
}
} // namespace preset_analysis
