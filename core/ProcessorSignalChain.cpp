#include "core/ZarvelinOruAudioProcessor.h"

#include "dsp/filters/vnsp_filter_moog_pair.h"

#include <algorithm>
#include <cmath>

namespace
{
// NaN gives 0 and is reported, so that nothing but numbers reaches the mix and the feedback path.
float clampWet (float x, bool& notANumber)
{
    if (x > 1.0f)
        return 1.0f;
    if (x >= -1.0f)
        return x;
    if (x < -1.0f)
        return -1.0f;
    notANumber = true;
    return 0.0f;
}

// |left| + |right| summed over a control period beyond this (200 dB above full scale) is no audio:
// the chain's state cannot be trusted after it.
constexpr float runawayLevelSum = 1e10f;

// Close enough to half the rate that at 44.1 kHz the largest FREQUENCY (21 kHz) passes.
constexpr double highestFilterFrequencyRatio = 0.48;

bool isRunaway (float levelSum)
{
    return ! (levelSum < runawayLevelSum);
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

// The left and right filters through their own process, right first.
struct FilterCalls
{
    vnsp_filter& left;
    vnsp_filter& right;

    void process (float inLeft, float inRight, float& outLeft, float& outRight)
    {
        outRight = right.process (inRight);
        outLeft = left.process (inLeft);
    }
};

// engine.process over a block of samples.
void runEngine (arcDistortEngine& engine, const float* in, float* out, int count)
{
    if (engine.getEngineType() == engineThru)
    {
        std::copy (in, in + count, out);
        return;
    }
    for (int n = 0; n < count; ++n)
        out[n] = engine.process (in[n]);
}

// engine.process over a block of band samples, each first scaled by gain.
void runEngine (arcDistortEngine& engine, const float* band, float gain, float* out, int count)
{
    if (engine.getEngineType() == engineThru)
    {
        for (int n = 0; n < count; ++n)
            out[n] = band[n] * gain;
        return;
    }
    for (int n = 0; n < count; ++n)
        out[n] = engine.process (band[n] * gain);
}
} // namespace

void ZarvelinOruAudioProcessor::processBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer&)
{
    routePendingParameters();

    const double rate = getSampleRate();
    if (! (rate == lastSampleRate))
        updateSampleRate();

    const int bufferChannels = audio.getNumChannels();
    const int lastInput = std::min (getMainBusNumInputChannels(), bufferChannels) - 1;
    const int lastOutput = std::min (getMainBusNumOutputChannels(), bufferChannels) - 1;

    float env = feedbackEnvelope.getCurrentValue();
    adoptPendingFilter();
    adoptPendingEngines();
    const bool series = readChoice (ParameterManager::mode) == 1;

    const int numSamples = audio.getNumSamples();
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
        const int end = std::min (numSamples, i + controlCountdown);
        processControlPeriod (io, i, end, env, series);
        controlCountdown -= end - i;
        i = end;
    }

    if (chainPoisoned || isRunaway (levelSum))
        clearPoisonedChain();
}

// After an input sample that was not a finite number of sane size, every object that ran it
// starts afresh, and the levels that took it in forget it.
void ZarvelinOruAudioProcessor::clearPoisonedChain()
{
    // The crossovers have no reset of their own; a new rate, the same one here, clears them.
    crossovers.setSampleRate ((float) lastSampleRate);
    for (auto* filter : currentFilter)
        filter->reset();
    for (auto* engine : currentEngine)
        engine->clearSignalHistory();
    compressor.reset();
    feedbackEnvelope.setCurrentAndTargetValue (0.0f);

    previousWet[left] = previousWet[right] = 0.0f;
    levelSum = 0.0f;
    lowPeak = midPeak = highPeak = gainReductionPeak = 0.0f;
    inputPeak[left] = inputPeak[right] = outputPeak[left] = outputPeak[right] = 0.0f;
    chainPoisoned = false;
}

float ZarvelinOruAudioProcessor::highestFilterFrequency (double sampleRate)
{
    return (float) (sampleRate * highestFilterFrequencyRatio);
}

float ZarvelinOruAudioProcessor::limitToRate (float hz) const
{
    return std::min (hz, filterFrequencyLimit);
}

void ZarvelinOruAudioProcessor::adoptPendingFilter()
{
    if (pendingFilter[left] == currentFilter[left])
        return;

    const float resonance = parameterManager->getNormalisedValue (ParameterManager::filterResonance);
    const float frequency = parameterManager->getDspValue (ParameterManager::filterFrequency);
    for (int channel : { left, right })
    {
        currentFilter[(size_t) channel] = pendingFilter[(size_t) channel];
        currentFilter[(size_t) channel]->setResonanceNormalised (resonance);
        currentFilter[(size_t) channel]->setFrequency (limitToRate (frequency));
    }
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
                pushBandKnobsToEngine (*currentEngine[slot], band);
            }
        }
}

void ZarvelinOruAudioProcessor::updateSampleRate()
{
    lastSampleRate = getSampleRate();
    const auto rate = (float) lastSampleRate;
    context.setGlobalSampleRate (rate);
    filterFrequencyLimit = highestFilterFrequency (lastSampleRate);

    crossovers.setSampleRate (rate);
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
    chainPoisoned = chainPoisoned || isRunaway (levelSum);

    crossovers.setHighFrequency (limitToRate (highCrossoverSmoother.getNextValue()));
    crossovers.setLowFrequency (limitToRate (lowCrossoverSmoother.getNextValue()));

    highGain = highGainSmoother.getNextValue();
    lowGain = lowGainSmoother.getNextValue();
    midGain = midGainSmoother.getNextValue();
    inputGain = inputGainSmoother.getNextValue();
    outputGain = outputGainSmoother.getNextValue();
    feedbackGain = feedbackGainSmoother.getNextValue();

    filterFrequency = limitToRate (filterFrequencySmoother.getNextValue());
    for (auto* filter : currentFilter)
        filter->setFrequency (filterFrequency);

    mix = mixSmoother.getNextValue();

    const float amount = compressorAmountSmoother.getNextValue();
    compressor.setInputGain (10.0f * amount);
    compressor.setOutputGain (18.0f * amount);
    compressor.setThreshold (-30.0f * amount);

    const float peaks[numMeters] = { lowPeak, midPeak, highPeak, inputPeak[left], inputPeak[right],
                                     outputPeak[left], outputPeak[right], gainReductionPeak };
    // Peaks of a poisoned period would turn the meters into NaN; they keep their values instead.
    for (int m = 0; m < numMeters && ! chainPoisoned; ++m)
    {
        auto& meter = meters[m];
        const float peak = peaks[m];
        const float value = meter.value.load (std::memory_order_relaxed);
        const float coefficient = peak > value ? meter.attackCoefficient : meter.releaseCoefficient;
        meter.value.store (peak + (value - peak) * coefficient, std::memory_order_relaxed);
    }
    lowPeak = midPeak = highPeak = gainReductionPeak = 0.0f;
    inputPeak[left] = inputPeak[right] = outputPeak[left] = outputPeak[right] = 0.0f;

    meterBandGains[low].store (lowGain, std::memory_order_relaxed);
    meterBandGains[mid].store (midGain, std::memory_order_relaxed);
    meterBandGains[high].store (highGain, std::memory_order_relaxed);

    const float env = feedbackEnvelope.process (levelSum * (1.0f / (float) controlPeriod));
    levelSum = 0.0f;
    return env;
}

inline float ZarvelinOruAudioProcessor::feedbackInput (int channel, float dry, float env)
{
    // With no feedback in this control period the sample does not wait for the previous output.
    const bool feedbackOff = feedbackGain * env == 0.0f;
    const float fed = feedbackOff ? 0.0f : previousWet[channel] * feedbackGain * env;
    const float x = fed + dry * inputGain;
    keepPeak (inputPeak[channel], x);
    return x;
}

inline arcDistortEngine& ZarvelinOruAudioProcessor::engineFor (int band, int channel) const
{
    return *currentEngine[(size_t) engineSlot (band, channel)];
}

// The order of the engine and filter calls is part of the sound where objects share state. All
// X NOISE engines of an instance draw from the one noise generator of its context: with two or more
// of them the engines run sample by sample in the order
//   MULTIBAND: left MID, LOW, HIGH, then right MID, LOW, HIGH;
//   SERIES: right HIGH, right MID, left HIGH, left MID, right LOW, left LOW.
// All its FILTERPODs flip the one anti-denormal offset there: per sample the right filter takes it
// first, then the left one. EngineCallOrder in tests/core/test_signal_chain.cpp pins the engine
// order of both modes; the golden renders (tests/core/test_golden_renders.cpp) pin the filter order
// with the rest of the output.

// Both channels' input samples: counted for the feedback envelope, fed back and split into the bands.
inline void ZarvelinOruAudioProcessor::inputBands (float dryLeft, float dryRight, float env,
                                             vnsp_filter_crossover_stereo::Bands& bands)
{
    levelSum += std::abs (dryLeft);
    const float inLeft = feedbackInput (left, dryLeft, env);
    levelSum += std::abs (dryRight);
    const float inRight = feedbackInput (right, dryRight, env);
    crossovers.split (inLeft, inRight, bands);
}

inline float ZarvelinOruAudioProcessor::multibandChannel (int channel, const vnsp_filter_crossover_stereo::Bands& bands)
{
    keepPeak (lowPeak, bands.low[channel]);
    keepPeak (midPeak, bands.mid[channel]);
    keepPeak (highPeak, bands.high[channel]);
    float y = engineFor (mid, channel).process (bands.mid[channel] * midGain);
    y += engineFor (low, channel).process (bands.low[channel] * lowGain);
    y += engineFor (high, channel).process (bands.high[channel] * highGain);
    return y;
}

float ZarvelinOruAudioProcessor::seriesSum (float lowBand, float midBand, float highBand) const
{
    return midBand * midGain + lowBand * lowGain + highBand * highGain;
}

// Within a control period without feedback no sample waits for an earlier output, so each stage of
// the chain can run over the whole period, unless two engines share the X NOISE generator and so
// depend on the order of their calls.
bool ZarvelinOruAudioProcessor::bandsRunInBlocks (float env) const
{
    if (! (feedbackGain * env == 0.0f))
        return false;
    const auto noiseEngines = std::count_if (currentEngine.begin(), currentEngine.end(),
                                             [] (arcDistortEngine* engine) { return engine->getEngineType() == engineXNoise; });
    return noiseEngines < 2;
}

// The filters are looked up once per control period; both kinds of ladder filter run the left and
// the right channel in lanes.
void ZarvelinOruAudioProcessor::processControlPeriod (const ChannelPointers& io, int begin, int end, float env,
                                                      bool series)
{
    auto& bank = filterBank;
    if (currentFilter[left] == &bank.ladder[left] && currentFilter[right] == &bank.ladder[right])
    {
        vnsp_filter_vn_moog_pair filters (bank.ladder[left], bank.ladder[right]);
        processControlPeriodWith (io, begin, end, env, series, filters);
        filters.store();
    }
    else if (currentFilter[left] == &bank.filterpod[left] && currentFilter[right] == &bank.filterpod[right])
    {
        vnsp_filterpod_pair filters (bank.filterpod[left], bank.filterpod[right]);
        processControlPeriodWith (io, begin, end, env, series, filters);
        filters.store();
    }
    else
    {
        FilterCalls filters { *currentFilter[left], *currentFilter[right] };
        processControlPeriodWith (io, begin, end, env, series, filters);
    }
}

template <typename Filters>
void ZarvelinOruAudioProcessor::processControlPeriodWith (const ChannelPointers& io, int begin, int end, float env,
                                                          bool series, Filters& filters)
{
    const bool inBlocks = bandsRunInBlocks (env);
    if (series && inBlocks)
        processSeriesInBlocks (io, begin, end, env, filters);
    else if (series)
        processSeries (io, begin, end, env, filters);
    else if (inBlocks)
        processMultibandInBlocks (io, begin, end, env, filters);
    else
        processMultiband (io, begin, end, env, filters);
}

template <typename Filters>
void ZarvelinOruAudioProcessor::processMultiband (const ChannelPointers& io, int begin, int end, float env,
                                                  Filters& filters)
{
    for (int i = begin; i < end; ++i)
    {
        const float dryLeft = io.inputLeft[i];
        const float dryRight = io.inputRight[i];
        vnsp_filter_crossover_stereo::Bands bands;
        inputBands (dryLeft, dryRight, env, bands);
        const float yLeft = multibandChannel (left, bands);
        const float yRight = multibandChannel (right, bands);

        float filteredLeft, filteredRight;
        filters.process (yLeft, yRight, filteredLeft, filteredRight);
        finishSample (io, i, dryLeft, dryRight, filteredLeft, filteredRight);
    }
}

// The input samples of a control period without feedback, counted, fed and split into the bands.
void ZarvelinOruAudioProcessor::splitControlPeriod (const ChannelPointers& io, int begin, int count, float env,
                                                    float (&bands)[numBands][2][controlPeriod])
{
    float in[2][controlPeriod];
    for (int n = 0; n < count; ++n)
    {
        levelSum += std::abs (io.inputLeft[begin + n]);
        in[left][n] = feedbackInput (left, io.inputLeft[begin + n], env);
        levelSum += std::abs (io.inputRight[begin + n]);
        in[right][n] = feedbackInput (right, io.inputRight[begin + n], env);
    }
    float* const lowBands[2] = { bands[low][left], bands[low][right] };
    float* const midBands[2] = { bands[mid][left], bands[mid][right] };
    float* const highBands[2] = { bands[high][left], bands[high][right] };
    crossovers.splitBlock (in[left], in[right], count, lowBands, midBands, highBands);
}

void ZarvelinOruAudioProcessor::keepBandPeaks (const float (&bands)[numBands][2][controlPeriod], int count)
{
    float lowMax = lowPeak, midMax = midPeak, highMax = highPeak;
    for (int n = 0; n < count; ++n)
        for (int channel : { left, right })
        {
            keepPeak (lowMax, bands[low][channel][n]);
            keepPeak (midMax, bands[mid][channel][n]);
            keepPeak (highMax, bands[high][channel][n]);
        }
    lowPeak = lowMax;
    midPeak = midMax;
    highPeak = highMax;
}

// The per-sample order of processMultiband, but each stage runs over the whole control period.
template <typename Filters>
void ZarvelinOruAudioProcessor::processMultibandInBlocks (const ChannelPointers& io, int begin, int end, float env,
                                                          Filters& filters)
{
    const int count = end - begin;
    float bands[numBands][2][controlPeriod];
    splitControlPeriod (io, begin, count, env, bands);
    keepBandPeaks (bands, count);

    float engineOut[numBands][2][controlPeriod];
    const float gains[numBands] = { lowGain, midGain, highGain };
    for (int channel : { left, right })
        for (int band : { mid, low, high })
            runEngine (engineFor (band, channel), bands[band][channel], gains[band], engineOut[band][channel], count);

    for (int n = 0; n < count; ++n)
    {
        float y[2];
        for (int channel : { left, right })
        {
            y[channel] = engineOut[mid][channel][n];
            y[channel] += engineOut[low][channel][n];
            y[channel] += engineOut[high][channel][n];
        }
        float filteredLeft, filteredRight;
        filters.process (y[left], y[right], filteredLeft, filteredRight);
        finishSample (io, begin + n, io.inputLeft[begin + n], io.inputRight[begin + n], filteredLeft, filteredRight);
    }
}

template <typename Filters>
void ZarvelinOruAudioProcessor::processSeries (const ChannelPointers& io, int begin, int end, float env,
                                               Filters& filters)
{
    for (int i = begin; i < end; ++i)
    {
        const float dryLeft = io.inputLeft[i];
        const float dryRight = io.inputRight[i];
        vnsp_filter_crossover_stereo::Bands bands;
        inputBands (dryLeft, dryRight, env, bands);
        const float sumLeft = seriesSum (bands.low[left], bands.mid[left], bands.high[left]);
        const float sumRight = seriesSum (bands.low[right], bands.mid[right], bands.high[right]);

        const float highOutRight = engineFor (high, right).process (sumRight);
        const float midOutRight = engineFor (mid, right).process (highOutRight);
        const float highOutLeft = engineFor (high, left).process (sumLeft);
        const float midOutLeft = engineFor (mid, left).process (highOutLeft);
        const float lowOutRight = engineFor (low, right).process (midOutRight);
        const float lowOutLeft = engineFor (low, left).process (midOutLeft);
        float filteredLeft, filteredRight;
        filters.process (lowOutLeft, lowOutRight, filteredLeft, filteredRight);

        keepPeak (highPeak, sumLeft);
        keepPeak (highPeak, sumRight);
        keepPeak (midPeak, highOutLeft);
        keepPeak (midPeak, highOutRight);
        keepPeak (lowPeak, midOutLeft);
        keepPeak (lowPeak, midOutRight);
        finishSample (io, i, dryLeft, dryRight, filteredLeft, filteredRight);
    }
}

// The per-sample order of processSeries, but each stage runs over the whole control period.
template <typename Filters>
void ZarvelinOruAudioProcessor::processSeriesInBlocks (const ChannelPointers& io, int begin, int end, float env,
                                                       Filters& filters)
{
    const int count = end - begin;
    float bands[numBands][2][controlPeriod];
    splitControlPeriod (io, begin, count, env, bands);

    // The band sum, then the outputs of the HIGH, MID and LOW engines in turn.
    float stages[4][2][controlPeriod];
    for (int channel : { left, right })
    {
        for (int n = 0; n < count; ++n)
            stages[0][channel][n] = seriesSum (bands[low][channel][n], bands[mid][channel][n], bands[high][channel][n]);
        runEngine (engineFor (high, channel), stages[0][channel], stages[1][channel], count);
        runEngine (engineFor (mid, channel), stages[1][channel], stages[2][channel], count);
        runEngine (engineFor (low, channel), stages[2][channel], stages[3][channel], count);
    }

    float highMax = highPeak, midMax = midPeak, lowMax = lowPeak;
    for (int n = 0; n < count; ++n)
        for (int channel : { left, right })
        {
            keepPeak (highMax, stages[0][channel][n]);
            keepPeak (midMax, stages[1][channel][n]);
            keepPeak (lowMax, stages[2][channel][n]);
        }
    highPeak = highMax;
    midPeak = midMax;
    lowPeak = lowMax;

    for (int n = 0; n < count; ++n)
    {
        float filteredLeft, filteredRight;
        filters.process (stages[3][left][n], stages[3][right][n], filteredLeft, filteredRight);
        finishSample (io, begin + n, io.inputLeft[begin + n], io.inputRight[begin + n], filteredLeft, filteredRight);
    }
}

inline void ZarvelinOruAudioProcessor::finishSample (const ChannelPointers& io, int i, float dryLeft, float dryRight,
                                              float filteredLeft, float filteredRight)
{
    float compressedLeft = 0.0f, compressedRight = 0.0f;
    compressor.processStereo (filteredLeft, filteredRight, &compressedLeft, &compressedRight);
    keepPeak (gainReductionPeak, compressor.getGainChangeDb());

    const float wetLeft = clampWet (compressedLeft * outputGain, chainPoisoned);
    const float outLeft = mixDryWet (mix, dryLeft, wetLeft);
    io.outputLeft[i] = outLeft;
    keepPeak (outputPeak[left], outLeft);

    const float wetRight = clampWet (compressedRight * outputGain, chainPoisoned);
    previousWet[left] = wetLeft;
    const float outRight = mixDryWet (mix, dryRight, wetRight);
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
