/*
 * Turns each input block into output, one sample at a time, with settings that change at a slower
 * control rate. processBlock first applies waiting parameter, filter and engine changes, then cuts
 * the block into runs that end where the next control update is due. runControlUpdate advances the
 * smoothers, meters and feedback envelope, and processMultiband or processSeries uses those values
 * unchanged for the run. Each sample passes through feedback, band split, engines and filter to
 * finishSample, which compresses, mixes and writes it. finishSample also leaves the wet result in
 * previousWet, from which the next sample's feedback is taken. Peaks and levelSum build up over
 * the samples and are emptied by the next control update.
 */
#include "core/ZarvelinOruAudioProcessor.h"

#include <algorithm>
#include <cmath>

namespace
{
float clampWet (float x)
{
    // The limited value is also what goes into the feedback, so previousWet stays within -1 to 1
    // for finite input.
    return x > 1.0f ? 1.0f : (x < -1.0f ? -1.0f : x);
}

// The dry share in double precision, the wet product in single precision.
float mixDryWet (float mix, float dry, float wet)
{
    return (float) ((1.0 - (double) mix) * (double) dry + (double) (mix * wet));
}

void keepPeak (float& peak, float x)
{
    peak = std::max (peak, std::abs (x));
}
} // namespace

void ZarvelinOruAudioProcessor::processBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer&)
{
    // Has to run before the two adopt calls, because it fills the pending pointers they compare.
    routePendingParameters();

    const double rate = getSampleRate();
    if (! (rate == lastSampleRate))
        updateSampleRate();

    const int bufferChannels = audio.getNumChannels();
    // With one channel this is 0, so left and right both use channel 0; with two it is 1. Without
    // channels it is -1, which the early return below catches before a pointer is fetched.
    const int lastInput = std::min (getMainBusNumInputChannels(), bufferChannels) - 1;
    const int lastOutput = std::min (getMainBusNumOutputChannels(), bufferChannels) - 1;

    // A block can begin in the middle of a control period, so the first run needs the envelope
    // value left by the last update.
    float env = feedbackEnvelope.getCurrentValue();
    adoptPendingFilter();
    adoptPendingEngines();
    const bool series = readChoice (ParameterManager::mode) == 1;

    const int numSamples = audio.getNumSamples();
    // Placed after routing and adoption, so an empty block still takes over parameter changes.
    if (numSamples == 0 || lastInput < 0 || lastOutput < 0)
        return;

    const ChannelPointers io { audio.getReadPointer (0), audio.getReadPointer (lastInput),
                               audio.getWritePointer (0), audio.getWritePointer (lastOutput) };

    for (int i = 0; i < numSamples;)
    {
        if (controlCountdown == 0)
        {
            env = runControlUpdate();
            controlCountdown = controlPeriod;
        }
        // The countdown carries over between blocks, which makes the control rate independent of
        // the host's block size. With 30 samples left and a block of 100, the first run ends at 30
        // and an update follows; with a block of 20, the run ends at 20 and 10 remain for the next
        // block.
        const int end = std::min (numSamples, i + controlCountdown);
        if (series)
            processSeries (io, i, end, env);
        else
            processMultiband (io, i, end, env);
        controlCountdown -= end - i;
        i = end;
    }
}

void ZarvelinOruAudioProcessor::adoptPendingFilter()
{
    if (pendingFilter[left] == currentFilter[left])
        return;

    // The incoming filter may hold settings from its last use, so both are sent again. getDspValue
    // also takes the new filter type into account, which matters when only FILTER TYPE changed.
    const float resonance = parameterManager->getNormalisedValue (ParameterManager::filterResonance);
    const float frequency = parameterManager->getDspValue (ParameterManager::filterFrequency);
    for (int channel : { left, right })
    {
        currentFilter[(size_t) channel] = pendingFilter[(size_t) channel];
        currentFilter[(size_t) channel]->setResonanceNormalised (resonance);
        currentFilter[(size_t) channel]->setFrequency (frequency);
    }
    // Without this the smoother would glide from the old filter's frequency and undo the value
    // just set at the next control update.
    filterFrequencySmoother.setCurrentAndTargetValue (frequency);
}

void ZarvelinOruAudioProcessor::adoptPendingEngines()
{
    for (int band : { high, mid, low })
        for (int channel : { left, right })
        {
            const auto slot = (size_t) engineSlot (band, channel);
            if (pendingEngine[slot] != currentEngine[slot])
            {
                currentEngine[slot] = pendingEngine[slot];
                // The knobs may have moved while this engine was not current.
                pushBandKnobsToEngine (*currentEngine[slot], band);
            }
        }
}

void ZarvelinOruAudioProcessor::updateSampleRate()
{
    lastSampleRate = getSampleRate();
    const auto rate = (float) lastSampleRate;
    context.setGlobalSampleRate (rate);

    for (auto& crossover : lowCrossover)
        crossover.setSampleRate (rate);
    for (auto& crossover : highCrossover)
        crossover.setSampleRate (rate);
    // All engines and, below, all filters get the rate, not just the current ones, because
    // adoption does not set it.
    for (auto& type : engines)
        for (auto& band : type)
            for (auto& engine : band)
                engine->setSampleRate (rate);
    compressor.setSampleRate (rate);
    for (auto* smoother : { &inputGainSmoother, &outputGainSmoother, &feedbackGainSmoother, &lowGainSmoother,
                            &midGainSmoother, &highGainSmoother, &filterFrequencySmoother, &compressorAmountSmoother,
                            &lowCrossoverSmoother, &highCrossoverSmoother, &mixSmoother })
        smoother->setSampleRate (rate);
    feedbackEnvelope.setSampleRate (rate);
    for (int type = 0; type < numFilterTypes; ++type)
        for (int channel : { left, right })
            filterBank.forType (type, channel)->setSampleRate (rate);

    updateMeterCoefficients();
}

float ZarvelinOruAudioProcessor::runControlUpdate()
{
    // Each smoother advances once per control period. The value is fetched once and shared by both
    // channels; a second call would move the smoother on and set the channels apart.
    float frequency = highCrossoverSmoother.getNextValue();
    for (auto& crossover : highCrossover)
        crossover.setFrequency (frequency);
    frequency = lowCrossoverSmoother.getNextValue();
    for (auto& crossover : lowCrossover)
        crossover.setFrequency (frequency);

    highGain = highGainSmoother.getNextValue();
    lowGain = lowGainSmoother.getNextValue();
    midGain = midGainSmoother.getNextValue();
    inputGain = inputGainSmoother.getNextValue();
    outputGain = outputGainSmoother.getNextValue();
    feedbackGain = feedbackGainSmoother.getNextValue();

    filterFrequency = filterFrequencySmoother.getNextValue();
    for (auto* filter : currentFilter)
        filter->setFrequency (filterFrequency);

    mix = mixSmoother.getNextValue();

    const float amount = compressorAmountSmoother.getNextValue();
    // KOMPRESSOR drives three settings together: an amount of 0.5 gives 5, 15 and -15, and 0 sets
    // all three to zero.
    compressor.setInputGain (10.0f * amount);
    compressor.setOutputGain (18.0f * amount);
    compressor.setThreshold (-30.0f * amount);

    // The order must match the meter indices that getMeterValues uses.
    const float peaks[numMeters] = { lowPeak, midPeak, highPeak, inputPeak[left], inputPeak[right],
                                     outputPeak[left], outputPeak[right], gainReductionPeak };
    for (int m = 0; m < numMeters; ++m)
    {
        auto& meter = meters[m];
        const float peak = peaks[m];
        const float value = meter.value.load (std::memory_order_relaxed);
        const float coefficient = peak > value ? meter.attackCoefficient : meter.releaseCoefficient;
        // The coefficient is the share of the old distance that remains: a value of 0.2, a peak of
        // 1.0 and a coefficient of 0.75 give 1.0 - 0.8 * 0.75 = 0.4. A smaller coefficient makes
        // the meter faster.
        meter.value.store (peak + (value - peak) * coefficient, std::memory_order_relaxed);
    }
    // Cleared only after the meters have used them, so each period measures its own peaks.
    lowPeak = midPeak = highPeak = gainReductionPeak = 0.0f;
    inputPeak[left] = inputPeak[right] = outputPeak[left] = outputPeak[right] = 0.0f;

    meterBandGains[low].store (lowGain, std::memory_order_relaxed);
    meterBandGains[mid].store (midGain, std::memory_order_relaxed);
    meterBandGains[high].store (highGain, std::memory_order_relaxed);

    // levelSum adds up both channels but is divided by the period alone, so steady levels of 0.3
    // and 0.5 give the envelope 0.8.
    const float env = feedbackEnvelope.process (levelSum * (1.0f / (float) controlPeriod));
    levelSum = 0.0f;
    return env;
}

float ZarvelinOruAudioProcessor::feedbackInput (int channel, float dry, float env)
{
    // With no feedback in this control period the sample does not wait for the previous output.
    const bool feedbackOff = feedbackGain * env == 0.0f;
    const float fed = feedbackOff ? 0.0f : previousWet[channel] * feedbackGain * env;
    // The input gain scales only the dry sample; the fed-back part has its own gain.
    const float x = fed + dry * inputGain;
    keepPeak (inputPeak[channel], x);
    return x;
}

void ZarvelinOruAudioProcessor::splitBands (int channel, float x, float& lowBand, float& midBand, float& highBand)
{
    float upper = 0.0f;
    // The low crossover separates the low band first, and the high crossover then divides the
    // remainder into mid and high.
    lowBand = lowCrossover[channel].split (x, &upper);
    midBand = highCrossover[channel].split (upper, &highBand);
}

arcDistortEngine& ZarvelinOruAudioProcessor::engineFor (int band, int channel) const
{
    return *currentEngine[(size_t) engineSlot (band, channel)];
}

// The order of the engine and filter calls below is part of the sound, not a matter of style. All
// X NOISE engines of an instance draw from the one noise generator of its context, and all its
// FILTERPODs flip the one anti-denormal offset there, so the call order decides which draw and
// which offset each of them gets:
//   MULTIBAND: left MID, LOW, HIGH, then right MID, LOW, HIGH; then the right filter, the left filter.
//   SERIES: right HIGH, right MID, left HIGH, left MID, right LOW, right filter, left LOW, left filter.
// EngineCallOrder in tests/core/test_signal_chain.cpp pins the engine order of both modes; the
// golden renders (tests/core/test_golden_renders.cpp) pin the filter order with the rest of the output.

// One channel's input sample: counted for the feedback envelope, fed back and split into the bands.
void ZarvelinOruAudioProcessor::inputBands (int channel, float dry, float env, float& lowBand, float& midBand,
                                             float& highBand)
{
    // Measured before input gain and feedback, so the feedback signal does not drive its own
    // envelope.
    levelSum += std::abs (dry);
    splitBands (channel, feedbackInput (channel, dry, env), lowBand, midBand, highBand);
}

float ZarvelinOruAudioProcessor::multibandChannel (int channel, float dry, float env)
{
    float lowBand, midBand, highBand;
    inputBands (channel, dry, env, lowBand, midBand, highBand);
    // Peaks are taken before the band gains; getMeterValues multiplies the gains in for this mode.
    keepPeak (lowPeak, lowBand);
    keepPeak (midPeak, midBand);
    keepPeak (highPeak, highBand);
    // Separate statements fix the order of the calls. In a single sum C++ would leave it open
    // which engine runs first.
    float y = engineFor (mid, channel).process (midBand * midGain);
    y += engineFor (low, channel).process (lowBand * lowGain);
    y += engineFor (high, channel).process (highBand * highGain);
    return y;
}

float ZarvelinOruAudioProcessor::seriesSum (int channel, float dry, float env)
{
    float lowBand, midBand, highBand;
    inputBands (channel, dry, env, lowBand, midBand, highBand);
    // The bands are joined again before any engine runs, so here the gains shape the tone of the
    // signal that enters the HIGH engine.
    return midBand * midGain + lowBand * lowGain + highBand * highGain;
}

void ZarvelinOruAudioProcessor::processMultiband (const ChannelPointers& io, int begin, int end, float env)
{
    for (int i = begin; i < end; ++i)
    {
        // Both dry samples are read before finishSample writes, since input and output can share
        // the same memory.
        const float dryLeft = io.inputLeft[i];
        const float dryRight = io.inputRight[i];
        const float yLeft = multibandChannel (left, dryLeft, env);
        const float yRight = multibandChannel (right, dryRight, env);

        const float filteredRight = currentFilter[right]->process (yRight);
        const float filteredLeft = currentFilter[left]->process (yLeft);
        finishSample (io, i, dryLeft, dryRight, filteredLeft, filteredRight);
    }
}

void ZarvelinOruAudioProcessor::processSeries (const ChannelPointers& io, int begin, int end, float env)
{
    for (int i = begin; i < end; ++i)
    {
        const float dryLeft = io.inputLeft[i];
        const float dryRight = io.inputRight[i];
        const float sumLeft = seriesSum (left, dryLeft, env);
        const float sumRight = seriesSum (right, dryRight, env);

        const float highOutRight = engineFor (high, right).process (sumRight);
        const float midOutRight = engineFor (mid, right).process (highOutRight);
        const float highOutLeft = engineFor (high, left).process (sumLeft);
        const float midOutLeft = engineFor (mid, left).process (highOutLeft);
        const float lowOutRight = engineFor (low, right).process (midOutRight);
        const float filteredRight = currentFilter[right]->process (lowOutRight);
        const float lowOutLeft = engineFor (low, left).process (midOutLeft);
        const float filteredLeft = currentFilter[left]->process (lowOutLeft);

        // Each meter shows what enters its engine: the sum for HIGH, HIGH's output for MID and
        // MID's output for LOW. The band gains are already in the sum.
        keepPeak (highPeak, sumLeft);
        keepPeak (highPeak, sumRight);
        keepPeak (midPeak, highOutLeft);
        keepPeak (midPeak, highOutRight);
        keepPeak (lowPeak, midOutLeft);
        keepPeak (lowPeak, midOutRight);
        finishSample (io, i, dryLeft, dryRight, filteredLeft, filteredRight);
    }
}

void ZarvelinOruAudioProcessor::finishSample (const ChannelPointers& io, int i, float dryLeft, float dryRight,
                                              float filteredLeft, float filteredRight)
{
    float compressedLeft = 0.0f, compressedRight = 0.0f;
    compressor.processStereo (filteredLeft, filteredRight, &compressedLeft, &compressedRight);
    // keepPeak takes the absolute value, so the meter holds the size of the gain change without
    // its sign.
    keepPeak (gainReductionPeak, compressor.getGainChangeDb());

    const float wetLeft = clampWet (compressedLeft * outputGain);
    const float outLeft = mixDryWet (mix, dryLeft, wetLeft);
    io.outputLeft[i] = outLeft;
    keepPeak (outputPeak[left], outLeft);

    const float wetRight = clampWet (compressedRight * outputGain);
    // The feedback takes the wet signal before the dry share is added, so MIX does not change how
    // strong it is.
    previousWet[left] = wetLeft;
    const float outRight = mixDryWet (mix, dryRight, wetRight);
    // With a single output channel both pointers are the same, and the right result replaces the
    // left one.
    io.outputRight[i] = outRight;
    keepPeak (outputPeak[right], outRight);
    previousWet[right] = wetRight;
}

void ZarvelinOruAudioProcessor::getMeterValues (float& highBand, float& midBand, float& lowBand, float& inputLeft,
                                                float& inputRight, float& outputLeft, float& outputRight,
                                                float& gainReduction) const
{
    highBand = meters[highMeter].value.load (std::memory_order_relaxed);
    midBand = meters[midMeter].value.load (std::memory_order_relaxed);
    lowBand = meters[lowMeter].value.load (std::memory_order_relaxed);
    // In SERIES the stored peaks already contain the gains, and multiplying again would count them
    // twice.
    if (readChoice (ParameterManager::mode) != 1)
    {
        highBand *= meterBandGains[high].load (std::memory_order_relaxed);
        midBand *= meterBandGains[mid].load (std::memory_order_relaxed);
        lowBand *= meterBandGains[low].load (std::memory_order_relaxed);
    }
    inputLeft = meters[inputLeftMeter].value.load (std::memory_order_relaxed);
    inputRight = meters[inputRightMeter].value.load (std::memory_order_relaxed);
    outputLeft = meters[outputLeftMeter].value.load (std::memory_order_relaxed);
    outputRight = meters[outputRightMeter].value.load (std::memory_order_relaxed);
    gainReduction = meters[gainReductionMeter].value.load (std::memory_order_relaxed);
}
