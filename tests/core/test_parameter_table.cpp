/*
 * Checks a parameter manager against a hand-written table of 31 parameters: names, units, ranges,
 * defaults, conversions and display texts. A value is written in normalised form (0 to 1) or plain
 * form (dB, Hz, a choice number) and read back as the other form, as the value the signal chain
 * uses, or as text. GoogleTest builds a new fixture for each test, so a test starts from the
 * defaults, while writes inside one test carry over to its later lines. The last test runs a
 * writer thread against a reader on the same manager.
 */
#include "core/ParameterManager.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <thread>

namespace
{
// NaN compares false with everything, so a clamp built from plain comparisons may let it through.
// The range tests below expect it to land on the lower end.
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

class ParameterTableTest : public ::testing::Test
{
protected:
    // The length counts the terminator, so it must not exceed the 32 bytes of the local buffer.
    // The returned string copies the text before that buffer goes away.
    std::string display (int index, int length = 20) const
    {
        std::array<char, 32> buffer {};
        params.getDisplayText (index, buffer.data(), length);
        return buffer.data();
    }

    // Leaves the new value in the manager, so later reads in the same test see it.
    std::string displayAtPlain (int index, float plain)
    {
        params.setPlainValue (index, plain);
        return display (index);
    }

    // Unlike the display text, the length here counts characters without a terminator: eight
    // returns all of "LoKnob 1". The zero-filled buffer is larger than the request, so the text
    // still ends properly.
    std::string nameText (int index, int length) const
    {
        std::array<char, 32> buffer {};
        params.getNameText (index, buffer.data(), length);
        return buffer.data();
    }

    // Offers 19 of the 20 zeroed bytes, which leaves a zero at the end even if the text fills the
    // space.
    std::string unit (int index) const
    {
        std::array<char, 20> buffer {};
        params.getUnitText (index, buffer.data(), 19);
        return buffer.data();
    }

    ParameterManager params;
};

// Expected state of one parameter in a fresh manager. The position of a row is the parameter
// index, so the order matters as much as the contents.
struct Row
{
    const char* longName;
    const char* shortName;
    const char* unit;
    float minimum, maximum, defaultValue;
    int type;
    // Where the default sits between minimum and maximum. The dB rows are linear: 0 in -80 to 12
    // gives 80 / 92 = 0.8695652. The Hz rows are logarithmic: 5500 in 1000 to 10000 gives ln 5.5 /
    // ln 10 = 0.7403627.
    float normalisedDefault;
    // Display text at the default value, including padding: the mix row expects a leading space
    // before 100.
    const char* text;
};

// Adding or moving a row also means updating the count of 31 in the loops and the literal indices
// in the preferred-form test.
const Row rows[31] {
    { "LOW 1", "LoKnob 1", "", 0, 1, 0, 0, 0, "0.00" },
    { "LOW 2", "LoKnob 2", "", 0, 1, 0, 0, 0, "0.00" },
    { "LOW 3", "LoKnob 3", "", 0, 1, 0, 0, 0, "0.00" },
    { "LOW GAIN", "Lo Gain", "dB", -80, 12, 0, 5, 0.8695652f, "+00" },
    { "MID 1", "MidKnob1", "", 0, 1, 0, 0, 0, "0.00" },
    { "MID 2", "MidKnob2", "", 0, 1, 0, 0, 0, "0.00" },
    { "MID 3", "MidKnob3", "", 0, 1, 0, 0, 0, "0.00" },
    { "MID GAIN", "Mid Gain", "dB", -80, 12, 0, 5, 0.8695652f, "+00" },
    { "HIGH 1", "HiKnob 1", "", 0, 1, 0, 0, 0, "0.00" },
    { "HIGH 2", "HiKnob 2", "", 0, 1, 0, 0, 0, "0.00" },
    { "HIGH 3", "HiKnob 3", "", 0, 1, 0, 0, 0, "0.00" },
    { "HIGH GAIN", "Hi Gain", "dB", -80, 12, 0, 5, 0.8695652f, "+00" },
    { "FREQUENCY", "FiltFreq", "Hz", 40, 20000, 20000, 4, 1, "20.0k" },
    { "RESONANCE", "FiltResn", "", 0, 1, 0, 0, 0, "0.00" },
    { "INPUT", "Input", "dB", -40, 6, 0, 5, 0.8695652f, "+00" },
    { "OUTPUT", "Output", "dB", -60, 6, 0, 5, 0.9090909f, "+00" },
    { "KOMPRESSOR", "Compress", "", 0, 1, 0, 0, 0, "0.00" },
    { "AMOUNT", "Feedback", "dB", -100, 6, -100, 5, 0, "-100" },
    { "ATTACK", "FdbkAttk", "", 0, 100, 0, 0, 0, "000" },
    { "DECAY", "FdbkDcay", "", 0, 100, 0, 0, 0, "000" },
    { "MIX", "MIX", "%", 0, 100, 100, 2, 1, " 100" },
    { "HI CROSSOVER", "Hi XOver", "Hz", 1000, 10000, 5500, 4, 0.7403627f, "5.50k" },
    { "LO CROSSOVER", "Lo XOver", "Hz", 100, 1000, 550, 4, 0.7403627f, "550" },
    { "LOW ACTIVE", "LoActive", "", 0, 1, 1, 1, 1, "On" },
    { "MID ACTIVE", "MidActiv", "", 0, 1, 1, 1, 1, "On" },
    { "HIGH ACTIVE", "HiActive", "", 0, 1, 1, 1, 1, "On" },
    { "MODE", "Mode", "", 0, 1, 0, 6, 0, "MULTIBAND" },
    { "LOW ENGINE", "Lo Type", "", 0, 13, 0, 6, 0, "THRU" },
    { "MID ENGINE", "Mid Type", "", 0, 13, 0, 6, 0, "THRU" },
    { "HIGH ENGINE", "Hi Type", "", 0, 13, 0, 6, 0, "THRU" },
    { "FILTER TYPE", "FiltType", "", 0, 12, 0, 6, 0, "4P LP" },
};
} // namespace

// Must read the manager before anything is written, since it compares current values with
// defaults. The trace adds the row index to a failure message, because the assertions are shared
// by all rows.
TEST_F (ParameterTableTest, FreshManagerHoldsTheTable)
{
    ASSERT_EQ (params.getNumParameters(), 31);
    for (int i = 0; i < 31; ++i)
    {
        const auto& row = rows[i];
        SCOPED_TRACE ("index " + std::to_string (i));
        EXPECT_EQ (params.getName (i), row.longName);
        EXPECT_EQ (nameText (i, 8), row.shortName);
        EXPECT_EQ (unit (i), row.unit);
        EXPECT_EQ (params.getMinimum (i), row.minimum);
        EXPECT_EQ (params.getMaximum (i), row.maximum);
        EXPECT_EQ (params.getDefaultValue (i), row.defaultValue);
        EXPECT_EQ (params.getType (i), row.type);
        EXPECT_EQ (params.getPlainValue (i), row.defaultValue);
        EXPECT_NEAR (params.getNormalisedValue (i), row.normalisedDefault, 1e-7f);
        EXPECT_EQ (display (i), row.text);
        EXPECT_TRUE (params.isRandomisable (i));
        EXPECT_FALSE (params.isTempoSynced (i));
    }
}

TEST_F (ParameterTableTest, FrequencyFollowsTheExponentialCurve)
{
    struct Case
    {
        float normalised, hz, tolerance;
    };
    // The curve is minimum * (maximum / minimum) ^ normalised. For 40 to 20000 the ratio is 500,
    // so 0.5 gives 40 * 22.36 = 894.43 Hz. A tolerance of zero demands exactly 40 at the bottom.
    const Case cases[] { { 0.0f, 40.0f, 0.0f }, { 0.25f, 189.15f, 0.005f }, { 0.5f, 894.43f, 0.005f }, { 1.0f, 20000.0f, 0.002f } };
    for (const auto& c : cases)
    {
        params.setNormalisedValue (ParameterManager::filterFrequency, c.normalised);
        EXPECT_NEAR (params.getPlainValue (ParameterManager::filterFrequency), c.hz, c.tolerance) << c.normalised;
    }
}

TEST_F (ParameterTableTest, CrossoverRoundTripsThroughItsNormalisedValue)
{
    params.setPlainValue (ParameterManager::highCrossover, 5500.0f);
    const float normalised = params.getNormalisedValue (ParameterManager::highCrossover);
    EXPECT_FLOAT_EQ (normalised, 0.7403627f);
    params.setNormalisedValue (ParameterManager::highCrossover, normalised);
    // The way back through the exponential is not exact in float: 5500 returns as about 5500.004,
    // so the check is centred there.
    EXPECT_NEAR (params.getPlainValue (ParameterManager::highCrossover), 5500.004f, 0.002f);
    // The stored default must equal a fresh conversion bit for bit, so both have to use the same
    // formula.
    EXPECT_EQ (params.plainToNormalised (ParameterManager::lowCrossover, params.getDefaultValue (ParameterManager::lowCrossover)),
               params.getNormalisedValue (ParameterManager::lowCrossover));
}

TEST_F (ParameterTableTest, GainsReachTheChainAsLinearGains)
{
    struct Case
    {
        int index;
        float db, gain, tolerance;
    };
    // The bottom of a gain range means silence: -80 dB would be 0.0001 by formula, yet exactly 0
    // is expected. At 0 dB the gain is 1.0000125, and the tolerance of 1e-6 is tight enough to
    // reject a plain 1.0.
    const Case cases[] {
        { ParameterManager::lowGain, 0.0f, 1.0000125f, 1e-6f },
        { ParameterManager::lowGain, -80.0f, 0.0f, 0.0f },
        { ParameterManager::lowGain, 12.0f, 3.9810710f, 1e-6f },
        { ParameterManager::feedbackAmount, -100.0f, 0.0f, 0.0f },
        { ParameterManager::outputGain, 6.0f, 1.99526f, 1e-5f },
        { ParameterManager::inputGain, 6.0f, 1.99526f, 1e-5f },
    };
    for (const auto& c : cases)
    {
        params.setPlainValue (c.index, c.db);
        EXPECT_NEAR (params.getDspValue (c.index), c.gain, c.tolerance) << c.index << " at " << c.db << " dB";
    }
}

TEST_F (ParameterTableTest, MixAndSwitchesAndChoices)
{
    params.setPlainValue (ParameterManager::mix, 50.0f);
    EXPECT_EQ (params.getDspValue (ParameterManager::mix), 0.5f);
    params.setPlainValue (ParameterManager::mix, 100.0f);
    EXPECT_EQ (params.getDspValue (ParameterManager::mix), 1.0f);

    // A switch turns on strictly above the middle, so exactly 0.5 still reads as off.
    params.setNormalisedValue (ParameterManager::lowActive, 0.5f);
    EXPECT_EQ (params.getDspValue (ParameterManager::lowActive), 0.0f);
    params.setNormalisedValue (ParameterManager::lowActive, 0.5001f);
    EXPECT_EQ (params.getDspValue (ParameterManager::lowActive), 1.0f);

    // Choices round to the nearest step: 0.5 * 13 = 6.5 becomes 7, and 0.46 * 13 = 5.98 becomes 6.
    params.setNormalisedValue (ParameterManager::lowEngine, 0.5f);
    EXPECT_EQ (params.getPlainValue (ParameterManager::lowEngine), 7.0f);
    params.setNormalisedValue (ParameterManager::lowEngine, 0.46f);
    EXPECT_EQ (params.getPlainValue (ParameterManager::lowEngine), 6.0f);
    params.setPlainValue (ParameterManager::midEngine, 4.0f);
    EXPECT_FLOAT_EQ (params.getNormalisedValue (ParameterManager::midEngine), 4.0f / 13.0f);
}

TEST_F (ParameterTableTest, FilterFrequencyIsBentForTheTwoPoleLowPass)
{
    struct Case
    {
        float filterType, hz, expected, tolerance;
    };
    // With filter type 2 the frequency becomes hz / (hz * 2.384848e-05 + 0.37247932), capped at
    // 21000. For 1000 Hz that is 1000 / 0.3963278 = 2523.16; 15700 Hz would give about 21020 and
    // hits the cap. Types 0 and 12 pass the frequency through, and 30000 Hz is first limited to
    // the parameter's maximum of 20000.
    const Case cases[] {
        { 0, 1000.0f, 1000.0f, 0.0f },
        { 2, 1000.0f, 2523.16f, 0.01f },
        { 2, 40.0f, 107.11f, 0.01f },
        { 2, 10000.0f, 16367.57f, 0.05f },
        { 2, 15700.0f, 21000.0f, 0.0f },
        { 2, 20000.0f, 21000.0f, 0.0f },
        { 12, 20000.0f, 20000.0f, 0.0f },
        { 0, 30000.0f, 20000.0f, 0.0f },
        { 2, 30000.0f, 21000.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        // Both parameters are set in every round because the result depends on the pair, and the
        // manager still holds the previous case.
        params.setPlainValue (ParameterManager::filterType, c.filterType);
        params.setPlainValue (ParameterManager::filterFrequency, c.hz);
        EXPECT_NEAR (params.getDspValue (ParameterManager::filterFrequency), c.expected, c.tolerance)
            << "type " << c.filterType << " at " << c.hz;
    }
    // A plain value above the maximum reads back as exactly 1, not more.
    params.setPlainValue (ParameterManager::filterFrequency, 30000.0f);
    EXPECT_EQ (params.getNormalisedValue (ParameterManager::filterFrequency), 1.0f);
}

TEST_F (ParameterTableTest, DisplayTextsOfSetValues)
{
    struct Case
    {
        int index;
        float plain;
        const char* text;
    };
    // Gains round to whole dB, and a result of zero takes a plus sign, so -0.4 shows "+00".
    // Frequency texts pick their format from the value rounded to whole Hz: 99.6 becomes "100" and
    // 999.6 becomes "1.00k", while 9999.4 still gets two decimals and so prints "10.00k". The 5 Hz
    // case lies below the minimum of 40 and is still shown as 5.00.
    const Case cases[] {
        { ParameterManager::lowGain, 6.0f, "+06" },
        { ParameterManager::lowGain, 12.0f, "+12" },
        { ParameterManager::midGain, -80.0f, "-80" },
        { ParameterManager::inputGain, -0.4f, "+00" },
        { ParameterManager::outputGain, -0.6f, "-01" },
        { ParameterManager::feedbackAttack, 5.0f, "005" },
        { ParameterManager::feedbackDecay, 100.0f, "100" },
        { ParameterManager::feedbackAmount, 6.0f, "   6" },
        { ParameterManager::feedbackAmount, -3.4f, "  -3" },
        { ParameterManager::mix, 50.0f, "  50" },
        { ParameterManager::lowActive, 0.0f, "Off" },
        { ParameterManager::filterType, 2.0f, "2P LP" },
        { ParameterManager::filterType, 12.0f, "BYPASS" },
        { ParameterManager::mode, 1.0f, "SERIES" },
        { ParameterManager::filterFrequency, 5.0f, "5.00" },
        { ParameterManager::filterFrequency, 99.4f, "99.4" },
        { ParameterManager::filterFrequency, 99.6f, "100" },
        { ParameterManager::filterFrequency, 999.6f, "1.00k" },
        { ParameterManager::filterFrequency, 9999.4f, "10.00k" },
        { ParameterManager::filterFrequency, 9999.6f, "10.0k" },
        { ParameterManager::lowCrossover, 1000.0f, "1.00k" },
        { ParameterManager::highKnob2, 0.456f, "0.46" },
        { ParameterManager::filterResonance, 1.0f, "1.00" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (displayAtPlain (c.index, c.plain), c.text) << c.index << " at " << c.plain;
}

// The text must round like the plain value does: 0.5 * 13 = 6.5 selects choice 7, one past the
// entry at 6 / 13.
TEST_F (ParameterTableTest, EngineTextFollowsTheNormalisedValue)
{
    params.setNormalisedValue (ParameterManager::lowEngine, 6.0f / 13.0f);
    EXPECT_EQ (display (ParameterManager::lowEngine), "DEGRADE");
    params.setNormalisedValue (ParameterManager::midEngine, 0.5f);
    EXPECT_EQ (display (ParameterManager::midEngine), "RINGMOD");
    params.setNormalisedValue (ParameterManager::highEngine, 1.0f);
    EXPECT_EQ (display (ParameterManager::highEngine), "NERD RAGE");
}

TEST_F (ParameterTableTest, ChoicesOutsideTheirRangeShowTheNearestName)
{
    struct Case
    {
        int index;
        float normalised;
        const char* text;
        float dsp;
    };
    // The text and the value for the signal chain must agree on the same choice. Too large or
    // infinite input gives the last one, negative input or NaN the first. The huge 1.0e30 matters
    // because converting an out-of-range float to an integer is undefined in C++, so limiting has
    // to come first.
    const Case cases[] {
        { ParameterManager::lowEngine, 1.5f, "NERD RAGE", 13.0f },
        { ParameterManager::lowEngine, -0.5f, "THRU", 0.0f },
        { ParameterManager::lowEngine, notANumber, "THRU", 0.0f },
        { ParameterManager::lowEngine, infinity, "NERD RAGE", 13.0f },
        { ParameterManager::lowEngine, 1.0e30f, "NERD RAGE", 13.0f },
        { ParameterManager::filterType, 1.5f, "BYPASS", 12.0f },
        { ParameterManager::filterType, -infinity, "4P LP", 0.0f },
        { ParameterManager::filterType, notANumber, "4P LP", 0.0f },
        { ParameterManager::mode, 2.0f, "SERIES", 1.0f },
        { ParameterManager::mode, -1.0f, "MULTIBAND", 0.0f },
        { ParameterManager::mode, notANumber, "MULTIBAND", 0.0f },
    };
    for (const auto& c : cases)
    {
        params.setNormalisedValue (c.index, c.normalised);
        EXPECT_EQ (display (c.index), c.text) << c.index << " at " << c.normalised;
        EXPECT_EQ (params.getDspValue (c.index), c.dsp) << c.index << " at " << c.normalised;
    }
}

TEST_F (ParameterTableTest, OutOfRangeNormalisedValuesKeepEveryParameterBounded)
{
    for (const float value : { -0.5f, 1.5f, notANumber, infinity, -infinity, 1.0e30f })
    {
        for (int i = 0; i < 31; ++i)
        {
            params.setNormalisedValue (i, value);
            const float dsp = params.getDspValue (i);
            // NaN fails both comparisons, so the two bounds also catch a NaN that reaches the
            // output. 21000 is the cap of the bent filter frequency, the largest value expected
            // from any parameter.
            EXPECT_GE (dsp, 0.0f) << i << " at " << value;
            EXPECT_LE (dsp, 21000.0f) << i << " at " << value;

            // The call is told about 20 of the 40 bytes. A terminator must appear within those 20,
            // and the '#' filling behind them must survive, which reveals a write past the given
            // length.
            std::array<char, 40> buffer;
            buffer.fill ('#');
            params.getDisplayText (i, buffer.data(), 20);
            EXPECT_NE (std::memchr (buffer.data(), '\0', 20), nullptr) << i << " at " << value;
            for (size_t k = 20; k < buffer.size(); ++k)
                ASSERT_EQ (buffer[k], '#') << i << " at " << value;
        }
    }
}

TEST_F (ParameterTableTest, TaperedValuesAtTheEndsOfTheRange)
{
    params.setNormalisedValue (ParameterManager::filterFrequency, 1.5f);
    EXPECT_EQ (params.getPlainValue (ParameterManager::filterFrequency), 20000.0f);
    // NaN goes to the bottom of the range: 40 Hz here, and for the gain below -80 dB, which is
    // silence.
    params.setNormalisedValue (ParameterManager::filterFrequency, notANumber);
    EXPECT_EQ (params.getPlainValue (ParameterManager::filterFrequency), 40.0f);
    params.setNormalisedValue (ParameterManager::lowGain, 1.5f);
    EXPECT_NEAR (params.getDspValue (ParameterManager::lowGain), 3.9810710f, 1e-6f);
    params.setNormalisedValue (ParameterManager::lowGain, notANumber);
    EXPECT_EQ (params.getDspValue (ParameterManager::lowGain), 0.0f);
}

TEST_F (ParameterTableTest, NormalisedValuesInsideTheRangePassUnchanged)
{
    // Switches and choices are included, so a stored 0.3 must not snap to a step. Rounding belongs
    // to reading the plain value, the text or the chain value.
    for (int i = 0; i < 31; ++i)
        for (const float value : { 0.0f, 0.3f, 0.7403627f, 1.0f })
        {
            params.setNormalisedValue (i, value);
            EXPECT_EQ (params.getNormalisedValue (i), value) << i;
        }
}

TEST_F (ParameterTableTest, DisplayTextIsCutToTheBuffer)
{
    // The length includes the terminator, so 5 leaves four characters of "NERD RAGE" and 1 leaves
    // an empty string. The other parameters are at their defaults, for example "5.50k" cut to
    // "5.".
    params.setNormalisedValue (ParameterManager::lowEngine, 1.0f);
    EXPECT_EQ (display (ParameterManager::lowEngine, 5), "NERD");
    EXPECT_EQ (display (ParameterManager::highCrossover, 3), "5.");
    EXPECT_EQ (display (ParameterManager::lowGain, 2), "+");
    EXPECT_EQ (display (ParameterManager::mix, 2), " ");
    EXPECT_EQ (display (ParameterManager::lowKnob1, 1), "");
}

// Indices just past either end must be harmless to read: text falls back to a right-aligned zero
// four characters wide, and values to 0.
TEST_F (ParameterTableTest, IndicesOutsideTheTableUseTheBaseText)
{
    EXPECT_EQ (display (31), "   0");
    EXPECT_EQ (display (-1), "   0");
    EXPECT_EQ (params.getNormalisedValue (31), 0.0f);
    EXPECT_EQ (params.getDspValue (31), 0.0f);
    EXPECT_EQ (params.getName (31), "");
}

TEST_F (ParameterTableTest, ValueListsAndPreferredForms)
{
    std::vector<std::string> strings;
    params.getValueStrings (ParameterManager::lowEngine, strings);
    ASSERT_EQ (strings.size(), 14u);
    EXPECT_EQ (strings.front(), "THRU");
    EXPECT_EQ (strings[6], "DEGRADE");
    EXPECT_EQ (strings.back(), "NERD RAGE");
    for (const int index : { ParameterManager::mode, ParameterManager::filterType, ParameterManager::lowKnob1 })
    {
        // The vector still holds the 14 engine names from the call above, so an empty result
        // proves that the call clears it even for a parameter without a list.
        params.getValueStrings (index, strings);
        EXPECT_TRUE (strings.empty()) << index;
    }

    for (int i = 0; i < 31; ++i)
    {
        // These are input, output, attack, decay and the three engines, by row position in the
        // table.
        const bool plain = i == 14 || i == 15 || i == 18 || i == 19 || i == 27 || i == 28 || i == 29;
        EXPECT_EQ (params.prefersPlainValue (i), plain) << i;
    }
    params.setPlainValue (ParameterManager::inputGain, -12.0f);
    EXPECT_EQ (params.getPreferredValue (ParameterManager::inputGain), -12.0f);
    // Mix does not prefer its plain form, so its default comes back as 1 rather than 100.
    EXPECT_EQ (params.getPreferredValue (ParameterManager::mix), 1.0f);
}

// The writer steps two parameters through their four combinations while this thread reads a value
// that depends on both. A read between the two writes may pair an old value with a new one, but
// that pair is still one of the four.
TEST_F (ParameterTableTest, ConcurrentWritesAndReadsSeeWholeValues)
{
    std::atomic<bool> done { false };
    std::thread writer ([&] {
        for (int i = 0; i < 20000; ++i)
        {
            params.setNormalisedValue (ParameterManager::filterFrequency, (i & 1) != 0 ? 1.0f : 0.0f);
            // Two of twelve steps is filter type 2, the one that bends the frequency.
            params.setNormalisedValue (ParameterManager::filterType, (i & 2) != 0 ? 2.0f / 12.0f : 0.0f);
        }
        done = true;
    });
    int unexpected = 0;
    while (! done)
    {
        const float hz = params.getDspValue (ParameterManager::filterFrequency);
        // Type 0 gives 40 or 20000 Hz, type 2 gives 21000 Hz or the bent 40 Hz, about 107.11. The
        // last is computed, so it gets a small tolerance. The defaults, in place before the first
        // write, also give 20000.
        const bool known = hz == 40.0f || hz == 20000.0f || hz == 21000.0f
                           || std::abs (hz - 40.0f / (40.0f * 2.384848e-05f + 0.37247932f)) < 1e-3f;
        unexpected += known ? 0 : 1;
    }
    // The thread refers to locals and the fixture, so it must end before they are destroyed.
    // Destroying a std::thread that was not joined would also terminate the program.
    writer.join();
    EXPECT_EQ (unexpected, 0);
}
