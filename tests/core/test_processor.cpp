/*
 * Checks the processor from the host's side: its identity, bus layouts, parameter texts and
 * limits, then whether each setting reaches the audio. The audio tests set parameters, run sines
 * through in blocks and compare levels late in the signal, after the smoothers have settled. Many
 * of them divide by a reference taken from the same processor, so that the gain of the remaining
 * chain cancels out. One processor often serves several measurements in a row, so its settings and
 * filter state carry over from one to the next.
 */
#include "processor_test_support.h"

#include <gtest/gtest.h>

using namespace processor_test;

namespace
{
constexpr double rate = 48000.0;

// Gain of the processor for a sine: RMS out over RMS in, after the settings have settled.
float measureGain (ZarvelinOruAudioProcessor& processor, double frequency, float amplitude, int channel = 0)
{
    auto signal = sine (2, (int) (rate * 0.4), rate, frequency, amplitude);
    // Processing overwrites the buffer, so the input is copied first for the comparison.
    const auto input = signal;
    processInBlocks (processor, signal, { 256 });
    const int start = (int) (rate * 0.3);
    return rmsOf (signal, channel, start) / rmsOf (input, channel, start);
}

// Starts each test with a prepared stereo processor whose filter is bypassed, so that the bands
// can be measured without it. The filter tests choose a type themselves.
class ProcessorFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (prepare (processor, 2, 2, rate));
        setChoice (processor, P::filterType, P::bypass);
    }

    // Sets all three switches, turning the other two off. Without that, their output would add to
    // the band under test.
    void onlyBand (int activeIndex)
    {
        for (int index : { P::lowActive, P::midActive, P::highActive })
            processor.setParameter (index, index == activeIndex ? 1.0f : 0.0f);
    }

    ZarvelinOruAudioProcessor processor;
};
} // namespace

TEST (Processor, IdentityAndHostAnswers)
{
    ZarvelinOruAudioProcessor processor;
    EXPECT_EQ (processor.getName(), "Zarvelin Oru");
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_TRUE (processor.hasEditor());
    // There is only program 0, so selecting another is ignored and the names stay empty for valid
    // and invalid indices alike.
    processor.setCurrentProgram (3);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "");
    EXPECT_EQ (processor.getProgramName (5), "");
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getMainBusNumInputChannels(), 2);
    EXPECT_EQ (processor.getMainBusNumOutputChannels(), 2);
}

TEST (Processor, StartsWithTheDefaults)
{
    ZarvelinOruAudioProcessor processor;
    EXPECT_EQ (processor.getNumParameters(), 31);
    EXPECT_EQ (processor.currentPresetName, "Default");
    EXPECT_EQ (processor.presetFileTag, "Zarvi3PresetFile");
    EXPECT_EQ (processor.currentPresetIndex, -1);
    EXPECT_EQ (processor.editorWidth, 700);
    EXPECT_EQ (processor.editorHeight, 600);
    // The flag is already up on a new processor, which is why tests that watch it have to clear it
    // first.
    EXPECT_TRUE (processor.parametersChanged.load());

    std::vector<float> expected (31, 0.0f);
    for (int index : { 3, 7, 11, 14 })
        expected[(size_t) index] = 0.8695652f;
    expected[15] = 0.9090909f;
    for (int index : { 12, 20, 23, 24, 25 })
        expected[(size_t) index] = 1.0f;
    expected[21] = expected[22] = 0.7403627f;
    // The tolerance allows for the last digit of the rounded constants, about one float step near
    // 1.
    for (int index = 0; index < 31; ++index)
        EXPECT_NEAR (processor.getParameter (index), expected[(size_t) index], 2e-7f) << "parameter " << index;
}

TEST (Processor, AcceptsExactlyThreeBusLayouts)
{
    using Set = juce::AudioChannelSet;
    struct Row { Set input, output; bool accepted; };
    // Mono to mono, mono to stereo and stereo to stereo are accepted. The refused rows include
    // folding stereo to mono, a missing side and more than two channels.
    const Row rows[] = {
        { Set::mono(), Set::mono(), true },
        { Set::mono(), Set::stereo(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::stereo(), Set::mono(), false },
        { Set::disabled(), Set::stereo(), false },
        { Set::stereo(), Set::disabled(), false },
        { Set::createLCR(), Set::createLCR(), false },
        { Set::stereo(), Set::quadraphonic(), false },
    };
    ZarvelinOruAudioProcessor processor;
    for (const auto& row : rows)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (row.input);
        layout.outputBuses.add (row.output);
        EXPECT_EQ (processor.checkBusesLayoutSupported (layout), row.accepted)
            << row.input.getDescription() << " -> " << row.output.getDescription();
    }
}

TEST (Processor, ParameterNamesAndTextsCarryTheirUnits)
{
    ZarvelinOruAudioProcessor processor;
    EXPECT_EQ (processor.getParameterName (3), "LOW GAIN");
    EXPECT_EQ (processor.getParameterName (21), "HI CROSSOVER");
    // 31 is one past the last parameter and gives an empty name instead of failing.
    EXPECT_EQ (processor.getParameterName (31), "");

    struct Row { int index; const char* text; };
    // The texts belong to the default values. The crossovers use a logarithmic scale: 0.7403627
    // gives 1000 x 10^0.7403627 = 5500 Hz for the high one and a tenth of that for the low one.
    const Row rows[] = {
        { 21, "5.50kHz" }, { 22, "550Hz" }, { 12, "20.0kHz" }, { 3, "+00dB" }, { 17, "-100dB" },
        { 20, " 100%" }, { 0, "0.00" }, { 23, "On" }, { 26, "MULTIBAND" }, { 27, "THRU" }, { 30, "4P LP" },
        { 18, "000" },
    };
    for (const auto& row : rows)
        EXPECT_EQ (processor.getParameterText (row.index), row.text) << "parameter " << row.index;

    // Fourteen choices share the range 0 to 1 in steps of 1/13, so this value selects the second
    // one, after "THRU" at 0.
    processor.setParameter (27, 1.0f / 13.0f);
    EXPECT_EQ (processor.getParameterText (27), "FUZZ");
}

TEST (Processor, OutOfRangeIndexOnlyRaisesTheChangedFlag)
{
    ZarvelinOruAudioProcessor processor;
    std::vector<float> before;
    for (int index = 0; index < 31; ++index)
        before.push_back (processor.getParameter (index));

    for (int index : { 31, 40, -1 })
    {
        // Cleared for each index, so that every out-of-range call has to raise the flag itself.
        // The loop below then shows that no valid parameter was overwritten by it.
        processor.parametersChanged = false;
        processor.setParameter (index, 0.5f);
        EXPECT_TRUE (processor.parametersChanged.load());
    }
    for (int index = 0; index < 31; ++index)
        EXPECT_EQ (processor.getParameter (index), before[(size_t) index]);
    EXPECT_EQ (processor.getParameter (31), 0.0f);
}

TEST (Processor, ValuesOutsideTheRangeAreLimitedBeforeTheyAreStored)
{
    ZarvelinOruAudioProcessor processor;
    // 1.7 is stored as 1, which also keeps the text lookup at the last choice, "NERD RAGE".
    processor.setParameter (27, 1.7f);
    EXPECT_EQ (processor.getParameter (27), 1.0f);
    EXPECT_EQ (processor.getParameterText (27), "NERD RAGE");
    processor.setParameter (30, -0.3f);
    EXPECT_EQ (processor.getParameter (30), 0.0f);
    // NaN fails every comparison and could slip through a simple range check, so storing 0 for it
    // needs its own test.
    processor.setParameter (12, std::nanf (""));
    EXPECT_EQ (processor.getParameter (12), 0.0f);
    processor.setParameter (13, 0.25f);
    EXPECT_EQ (processor.getParameter (13), 0.25f);
}

TEST (Processor, KnobCaptionsFollowTheEngineChoice)
{
    ZarvelinOruAudioProcessor processor;
    for (int index : { 4, 5, 6 })
        EXPECT_EQ (processor.getEngineKnobCaption (index), "-");

    struct Row { int engineIndex, engineType, knobIndex; const char* caption; };
    // Captions depend on the engine chosen for the knob's own band: in these rows 27 goes with
    // knobs 0 and 1, 28 with 4 to 6, and 29 with 9 and 10. A knob the engine does not use shows
    // "-".
    const Row rows[] = {
        { 28, 4, 5, "LOW" }, { 28, 4, 4, "GAIN" }, { 28, 4, 6, "HIGH" },
        { 27, 9, 1, "1/2" }, { 27, 13, 0, "THRESH" }, { 29, 8, 10, "Q" }, { 29, 1, 9, "-" },
    };
    for (const auto& row : rows)
    {
        setChoice (processor, row.engineIndex, row.engineType);
        EXPECT_EQ (processor.getEngineKnobCaption (row.knobIndex), row.caption) << "knob " << row.knobIndex;
    }
}

TEST_F (ProcessorFixture, BandGainTargetIsTheGainTimesTheActiveSwitch)
{
    onlyBand (P::lowActive);
    setPlain (processor, P::lowGain, 12.0f);
    const float boosted = measureGain (processor, 100.0, 0.01f);

    // Silent down to the smoothers' resolution (values are held with 5 added).
    processor.setParameter (P::lowActive, 0.0f);
    // Switched off, the band must be silent at +12 dB as well as at 0 dB, since the target is a
    // product and the switch contributes a factor of 0.
    EXPECT_LT (measureGain (processor, 100.0, 0.01f), 1e-5f);
    setPlain (processor, P::lowGain, 0.0f);
    EXPECT_LT (measureGain (processor, 100.0, 0.01f), 1e-5f);

    processor.setParameter (P::lowActive, 1.0f);
    const float unity = measureGain (processor, 100.0, 0.01f);
    // 12 dB is a factor of 10^(12/20) = 3.981. Dividing by the measurement at 0 dB removes the
    // gain of the crossover and the rest of the chain.
    EXPECT_NEAR (boosted / unity, 3.9810717f / 1.0000125f, 1e-3f);
    EXPECT_NEAR (unity, 1.0f, 0.02f);
}

TEST_F (ProcessorFixture, LevelParametersReachTheirSmoothers)
{
    struct Row { int index; float plain; float gain; };
    // The expected factors are 10^(dB/20): 6 dB gives 1.995, -6 dB gives 0.501 and -20 dB gives
    // 0.1.
    const Row rows[] = {
        { P::inputGain, 6.0f, 1.9952623f },
        { P::outputGain, -6.0f, 0.5011872f },
        { P::midGain, -20.0f, 0.1f },
    };
    onlyBand (P::midActive);
    const float reference = measureGain (processor, 1500.0, 0.002f);
    for (const auto& row : rows)
    {
        const float before = processor.getParameter (row.index);
        setPlain (processor, row.index, row.plain);
        const float gain = measureGain (processor, 1500.0, 0.002f);
        EXPECT_NEAR (gain / reference, row.gain, 2e-3f * row.gain) << "parameter " << row.index;
        // Puts the old value back, so that each row is measured against the same reference with
        // just one parameter changed.
        processor.setParameter (row.index, before);
    }
}

TEST_F (ProcessorFixture, KompressorRaisesQuietSignalsBy28Decibels)
{
    const float reference = measureGain (processor, 1500.0, 0.003f);
    processor.setParameter (P::kompressor, 1.0f);
    const float compressed = measureGain (processor, 1500.0, 0.003f);
    // 28 dB is a factor of 10^(28/20) = 25.12. The input is quiet enough that the meter shows no
    // gain reduction, so the test sees the raised level alone.
    EXPECT_NEAR (compressed / reference, 25.118864f, 0.03f);
    EXPECT_EQ (readMeters (processor).gainReduction, 0.0f);
}

TEST_F (ProcessorFixture, CrossoverFrequenciesMoveTheBandEdges)
{
    // The 3 kHz tone stays put while the band edge moves: with the edge at 10 kHz it lies inside
    // the middle band, with 1 kHz it lies outside. The low band is tested in the same way with 300
    // Hz.
    onlyBand (P::midActive);
    processor.setParameter (P::highCrossover, 1.0f); // 10 kHz
    EXPECT_GT (measureGain (processor, 3000.0, 0.1f), 0.8f);
    processor.setParameter (P::highCrossover, 0.0f); // 1 kHz
    EXPECT_LT (measureGain (processor, 3000.0, 0.1f), 0.05f);

    onlyBand (P::lowActive);
    processor.setParameter (P::lowCrossover, 1.0f); // 1 kHz
    EXPECT_GT (measureGain (processor, 300.0, 0.1f), 0.8f);
    processor.setParameter (P::lowCrossover, 0.0f); // 100 Hz
    EXPECT_LT (measureGain (processor, 300.0, 0.1f), 0.1f);
}

TEST_F (ProcessorFixture, KnobsReachTheRunningEngineAndANewEngineGetsAllThree)
{
    onlyBand (P::lowActive);
    setChoice (processor, P::lowEngine, engineClip);
    // No block is processed between choosing the engine and setting the knobs, so it has to start
    // with all three values. The later change of knob 3 arrives while it is running.
    processor.setParameter (P::lowKnob1, 0.0f); // gain 1
    processor.setParameter (P::lowKnob2, 0.5f); // low -0.5
    processor.setParameter (P::lowKnob3, 0.5f); // high 0.5

    auto signal = sine (2, (int) rate, rate, 100.0, 0.9f);
    processInBlocks (processor, signal, { 256 });
    const int tail = (int) (rate * 0.5);
    for (int channel : { 0, 1 })
    {
        EXPECT_NEAR (signal.getMagnitude (channel, tail, (int) rate - tail), 0.5f, 1e-3f);
        // The magnitude covers both signs, while the maximum looks at the positive side alone.
        // Together they show that the 0.9 sine is cut at 0.5 there.
        EXPECT_NEAR (juce::FloatVectorOperations::findMaximum (signal.getReadPointer (channel, tail), (int) rate - tail),
                     0.5f, 1e-3f);
    }

    processor.setParameter (P::lowKnob3, 0.25f);
    // The buffer holds the clipped output of the first run, so it is filled again with the full
    // sine.
    signal = sine (2, (int) rate, rate, 100.0, 0.9f);
    processInBlocks (processor, signal, { 256 });
    const auto range = juce::FloatVectorOperations::findMinAndMax (signal.getReadPointer (0, tail), (int) rate - tail);
    // Only the upper limit follows knob 3; the lower one stays at -0.5, as set by knob 2. That
    // shows the change reached its own setting without disturbing the other.
    EXPECT_NEAR (range.getEnd(), 0.25f, 1e-3f);
    EXPECT_NEAR (range.getStart(), -0.5f, 1e-3f);
}

TEST_F (ProcessorFixture, ResonanceReachesTheRunningFilterAndAnAdoptedOne)
{
    // FREQUENCY 1000 Hz puts the "2P LP" at 2523 Hz.
    setPlain (processor, P::filterFrequency, 1000.0f);
    setChoice (processor, P::filterType, P::twoPoleLowPass);
    const float flat = measureGain (processor, 2523.16, 0.001f);
    processor.setParameter (P::filterResonance, 1.0f);
    const float resonant = measureGain (processor, 2523.16, 0.001f);
    // Gain at the corner 1 / (2 sinh (1 / 2Q)): 0.9595 at Q 1, 10.996 at Q 11.
    EXPECT_NEAR (resonant / flat, 10.996f / 0.9595f, 0.02f * 11.46f);

    // The opposite order: here the resonance is set and settled while the filter type is still the
    // default, and the type is chosen afterwards. The new filter has to take over the resonance
    // already in force to match the first processor.
    ZarvelinOruAudioProcessor adopting;
    ASSERT_TRUE (prepare (adopting, 2, 2, rate));
    setPlain (adopting, P::filterFrequency, 1000.0f);
    adopting.setParameter (P::filterResonance, 1.0f);
    settle (adopting, 2, rate, 0.2);
    setChoice (adopting, P::filterType, P::twoPoleLowPass);
    EXPECT_NEAR (measureGain (adopting, 2523.16, 0.001f), resonant, 0.01f * resonant);
}

TEST_F (ProcessorFixture, AFilterChangeJumpsToTheFrequencyInsteadOfGliding)
{
    setChoice (processor, P::filterType, P::fourPoleLowPass);
    processor.setParameter (P::filterFrequency, 0.0f); // 40 Hz
    // Lets the frequency come to rest at 40 Hz, so that a glide would have to start far below the
    // test tone.
    settle (processor, 2, rate, 0.3);

    // Frequency and type change together, with no audio between them, so the new filter meets a
    // target far from the settled value.
    setPlain (processor, P::filterFrequency, 1000.0f);
    setChoice (processor, P::filterType, P::twoPoleLowPass); // 2523 Hz: a 2523 Hz sine passes from the first period on
    auto signal = sine (2, 256, rate, 2523.16, 0.01f);
    const auto input = signal;
    process (processor, signal);
    // Checks samples 64 to 255 of the very first block, about ten periods of the tone. If the
    // corner were still rising from 40 Hz, the low-pass would remove most of it.
    EXPECT_GT (rmsOf (signal, 0, 64, 192) / rmsOf (input, 0, 64, 192), 0.7f);
}

TEST_F (ProcessorFixture, MS20AndQuenbrookBandPassesAreDifferentFilters)
{
    setPlain (processor, P::filterFrequency, 1000.0f);
    setChoice (processor, P::filterType, P::ms20BandPass);
    auto ms20 = testSignal (2, 9600, rate);
    processInBlocks (processor, ms20, { 256 });
    // Both filters get the same tone and frequency setting, so a difference in gain comes from the
    // filter type.
    const float ms20Gain = measureGain (processor, 300.0, 0.1f);

    setChoice (processor, P::filterType, P::bandPass914);
    const float quenbrookGain = measureGain (processor, 300.0, 0.1f);
    // The difference has to exceed 5 % of the larger gain, which keeps the check independent of
    // the overall level.
    EXPECT_GT (std::abs (ms20Gain - quenbrookGain), 0.05f * std::max (ms20Gain, quenbrookGain));
}
