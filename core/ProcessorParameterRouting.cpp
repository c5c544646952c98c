/*
 * Carries parameter changes from the host to the signal chain and answers the host's questions
 * about them. setParameter only stores the value and marks its bit in unroutedParameters;
 * routePendingParameters, called at the start of each processBlock, collects the marked bits and
 * hands each index to routeParameter. That sets a smoother target, a setting of the current
 * engines or filters, or a pending engine or filter that processBlock adopts afterwards. The
 * getters read the same store directly, so they can show a value before it has been routed.
 */
#include "core/ZarvelinOruAudioProcessor.h"

#include "dsp/base/vnsp_float_to_int.h"
#include "dsp/engines/arc_engine_table.h"

namespace
{
using P = ParameterManager;

// This and the next three tables are indexed by band number, so their entries must stay in the
// order of low, mid and high. A band's three knobs must have consecutive indices, because the code
// adds the knob number to this base.
constexpr int bandKnobBase[3] = { P::lowKnob1, P::midKnob1, P::highKnob1 };
constexpr int bandGainIndex[3] = { P::lowGain, P::midGain, P::highGain };
constexpr int bandActiveIndex[3] = { P::lowActive, P::midActive, P::highActive };
constexpr int bandEngineIndex[3] = { P::lowEngine, P::midEngine, P::highEngine };

// NaN gives 0; values within 0..1 pass unchanged.
float limitNormalised (float value)
{
    // Written as a negation because a comparison with NaN is false: "value < 0" would let NaN
    // through to the store.
    if (! (value >= 0.0f))
        return 0.0f;
    return value > 1.0f ? 1.0f : value;
}

bool isParameterIndex (int index)
{
    return index >= 0 && index < P::numParameters;
}

// The engine table's captions, by engine type and knob.
constexpr auto knobCaptionTable = []
{
    std::array<std::array<const char*, 3>, numEngineTypes> captions {};
    for (size_t type = 0; type < captions.size(); ++type)
        captions[type] = arcEngineTable[type].knobCaptions;
    return captions;
}();
} // namespace

int ZarvelinOruAudioProcessor::getNumParameters() { return numParameters; }

float ZarvelinOruAudioProcessor::getParameter (int index)
{
    return isParameterIndex (index) ? parameterManager->getNormalisedValue (index) : 0.0f;
}

float ZarvelinOruAudioProcessor::getParameterDefaultValue (int index)
{
    if (! isParameterIndex (index))
        return 0.0f;
    // The table keeps defaults in plain units, such as 5500 Hz for HI CROSSOVER, while the host
    // works with normalised values.
    return parameterManager->plainToNormalised (index, parameterManager->getDefaultValue (index));
}

const juce::String ZarvelinOruAudioProcessor::getParameterName (int index)
{
    return isParameterIndex (index) ? juce::String (parameterManager->getName (index)) : juce::String();
}

const juce::String ZarvelinOruAudioProcessor::getParameterText (int index)
{
    if (! isParameterIndex (index))
        return {};

    // Both buffers start zeroed, and unit has one byte more than the length passed on, so it stays
    // terminated even when all 20 characters are filled.
    constexpr int textLength = 20;
    char display[textLength] = {};
    char unit[textLength + 1] = {};
    parameterManager->getDisplayText (index, display, textLength);
    parameterManager->getUnitText (index, unit, textLength);
    return juce::String (display) + juce::String (unit);
}

void ZarvelinOruAudioProcessor::setParameter (int index, float value)
{
    if (isParameterIndex (index))
    {
        parameterManager->setNormalisedValue (index, limitNormalised (value));
        // The value is stored before its bit is published, and the release here pairs with the
        // acquire in routePendingParameters. In the other order a block could clear the bit, route
        // the old value and miss the new one. The 31 parameters use bits 0 to 30 of the mask.
        unroutedParameters.fetch_or (1u << index, std::memory_order_release);
    }
    parametersChanged = true;
}

void ZarvelinOruAudioProcessor::pushBandKnobsToEngine (arcDistortEngine& engine, int band)
{
    // Gives an engine that has just been adopted all three knobs, since routeEngineKnob reaches
    // only the engines that are current when a knob moves.
    for (int knob = 0; knob < 3; ++knob)
        engine.setParameter (knob, parameterManager->getPlainValue (bandKnobBase[band] + knob));
}

juce::String ZarvelinOruAudioProcessor::getEngineKnobCaption (int knobParameterIndex) const
{
    for (int band = 0; band < numBands; ++band)
    {
        // Index 9 gives 9 for low, 5 for mid and 1 for high, so it is the second knob of the high
        // band. Index 3, a gain, falls outside 0 to 2 for each band and ends in the empty string.
        const int knob = knobParameterIndex - bandKnobBase[band];
        if (knob >= 0 && knob < 3)
        {
            const int type = readChoice (bandEngineIndex[band]);
            if (type < 0 || type >= numEngineTypes)
                return "-";
            return knobCaptionTable[(size_t) type][(size_t) knob];
        }
    }
    return {};
}

int ZarvelinOruAudioProcessor::readChoice (int index) const
{
    // The result is not limited to a table here, so callers that use it as an array index check
    // its range first.
    return vnsp_truncate_saturating (parameterManager->getPlainValue (index));
}

void ZarvelinOruAudioProcessor::routePendingParameters()
{
    // Takes and clears all the marks in one step; a bit set during the loop waits for the next
    // call. Several changes to one parameter between two blocks are routed once, with the latest
    // value.
    uint32_t unrouted = unroutedParameters.exchange (0, std::memory_order_acquire);
    // Runs in ascending order, so knobs (0 to 10) come before engine choices (27 to 29). If both
    // change together, the knob goes to the outgoing engine, and the new one receives it in
    // adoptPendingEngines.
    for (int index = 0; unrouted != 0; ++index, unrouted >>= 1)
        if ((unrouted & 1u) != 0)
            routeParameter (index);
}

void ZarvelinOruAudioProcessor::routeParameter (int index)
{
    const auto& values = *parameterManager;
    switch (index)
    {
        case P::lowKnob1: case P::lowKnob2: case P::lowKnob3:
            routeEngineKnob (low, index - P::lowKnob1, values.getNormalisedValue (index));
            break;
        case P::midKnob1: case P::midKnob2: case P::midKnob3:
            routeEngineKnob (mid, index - P::midKnob1, values.getNormalisedValue (index));
            break;
        case P::highKnob1: case P::highKnob2: case P::highKnob3:
            routeEngineKnob (high, index - P::highKnob1, values.getNormalisedValue (index));
            break;
        case P::lowGain: case P::lowActive:   routeBandGain (low); break;
        case P::midGain: case P::midActive:   routeBandGain (mid); break;
        case P::highGain: case P::highActive: routeBandGain (high); break;
        case P::filterFrequency: filterFrequencySmoother.setTarget (values.getDspValue (index)); break;
        case P::filterResonance:
            for (auto* filter : currentFilter)
                filter->setResonanceNormalised (values.getNormalisedValue (index));
            break;
        case P::inputGain:      inputGainSmoother.setTarget (values.getDspValue (index)); break;
        case P::outputGain:     outputGainSmoother.setTarget (values.getDspValue (index)); break;
        case P::kompressor:     compressorAmountSmoother.setTarget (values.getNormalisedValue (index)); break;
        case P::feedbackAmount: feedbackGainSmoother.setTarget (values.getDspValue (index)); break;
        // The rise time spans 0 to 0.2 and the fall time 0.04 to 1.04; a normalised 0.5 gives 0.1
        // and 0.54. The offset keeps the fall time above zero.
        case P::feedbackAttack: feedbackEnvelope.setRiseTime (values.getNormalisedValue (index) * 0.2f); break;
        case P::feedbackDecay:  feedbackEnvelope.setFallTime (values.getNormalisedValue (index) + 0.04f); break;
        case P::mix:            mixSmoother.setTarget (values.getNormalisedValue (index)); break;
        case P::highCrossover:  highCrossoverSmoother.setTarget (values.getPlainValue (index)); break;
        case P::lowCrossover:   lowCrossoverSmoother.setTarget (values.getPlainValue (index)); break;
        case P::lowEngine:      chooseEngine (low); break;
        case P::midEngine:      chooseEngine (mid); break;
        case P::highEngine:     chooseEngine (high); break;
        case P::filterType:     chooseFilter(); break;
        default: break; // MODE is read once per block
    }
}

void ZarvelinOruAudioProcessor::routeEngineKnob (int band, int knob, float value)
{
    for (int channel : { left, right })
        currentEngine[(size_t) engineSlot (band, channel)]->setParameter (knob, value);
}

void ZarvelinOruAudioProcessor::routeBandGain (int band)
{
    // Gain and switch share one target, so a change of either recomputes the product. A switch
    // value of 0 takes the band to zero through the smoother instead of cutting it off abruptly.
    const float target = parameterManager->getDspValue (bandGainIndex[band])
                         * parameterManager->getDspValue (bandActiveIndex[band]);
    auto& smoother = band == low ? lowGainSmoother : (band == mid ? midGainSmoother : highGainSmoother);
    smoother.setTarget (target);
}

void ZarvelinOruAudioProcessor::chooseEngine (int band)
{
    const int type = readChoice (bandEngineIndex[band]);
    // An out-of-range choice keeps the engine that was selected before.
    if (type < 0 || type >= numEngineTypes)
        return;
    for (int channel : { left, right })
        pendingEngine[(size_t) engineSlot (band, channel)] = engines[type][band][channel].get();
}

void ZarvelinOruAudioProcessor::chooseFilter()
{
    const int type = readChoice (P::filterType);
    if (type < 0 || type >= numFilterTypes)
        return;
    // Both channels are set together because adoptPendingFilter compares only the left one to
    // detect a change.
    for (int channel : { left, right })
        pendingFilter[(size_t) channel] = filterBank.forType (type, channel);
}
