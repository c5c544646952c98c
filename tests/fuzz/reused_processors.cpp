/*
 * Builds three processors once, on the first request, and hands them out again with their starting
 * values written back. Those values are read from the first processor before any input has touched
 * it. A returned reference stays usable, but requesting the same slot again resets the object
 * behind it.
 */
#include "reused_processors.h"

#include <array>
#include <memory>

namespace
{
constexpr int numSlots = 3;

struct Pool
{
    Pool()
    {
        for (auto& processor : processors)
            processor = std::make_unique<ZarvelinOruAudioProcessor>();
        for (int index = 0; index < ZarvelinOruAudioProcessor::numParameters; ++index)
            newValues[(size_t) index] = processors[0]->getParameter (index);
        newName = processors[0]->currentPresetName;
        newIndex = processors[0]->currentPresetIndex;
    }

    std::array<std::unique_ptr<ZarvelinOruAudioProcessor>, numSlots> processors;
    std::array<float, ZarvelinOruAudioProcessor::numParameters> newValues {};
    juce::String newName;
    int newIndex = -1;
};
} // namespace

ZarvelinOruAudioProcessor& fuzz::freshProcessor (int slot)
{
    static Pool pool;
    auto& processor = *pool.processors[(size_t) slot];
    for (int index = 0; index < ZarvelinOruAudioProcessor::numParameters; ++index)
        processor.setParameter (index, pool.newValues[(size_t) index]);
    // Set after the parameters, so these values stand whatever setParameter did to them.
    processor.currentPresetName = pool.newName;
    processor.currentPresetIndex = pool.newIndex;
    return processor;
}
