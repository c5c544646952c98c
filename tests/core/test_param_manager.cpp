/*
 * Checks the parameter store: how it converts between normalised, plain and DSP values, how it
 * turns them into text and back, and how it steps, randomises and recalls them. The fixture fills
 * a fresh store with fifteen parameters before each test, so tests share no state and need no
 * order. A test typically writes a normalised or plain value and reads it back in the other forms.
 * Setters keep values outside the range, while DSP values are limited, so several tests look at
 * both sides. Text calls run through small helpers, one of which detects writes past the given
 * size.
 */
#include "core/vn_paramManager.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace
{
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

// One parameter of each kind the store knows.
enum : int
{
    knob,
    toggle,
    percent,
    number,
    cutoff,
    level,
    selector,
    division,
    delayTime,
    lfoRate,
    rawDelay,
    rawLfoRate,
    note,
    unknownType,
    unitChoice,
    // Lies outside the fifteen indices above, which run from 0 to 14, so no row exists for it.
    neverAdded = 99,
};

// Holds one store and the helpers that return its texts as strings. GoogleTest builds a new object
// for each test, so a changed value or sync flag never carries over.
class ParamManagerTest : public ::testing::Test
{
protected:
    ParamManagerTest()
    {
        // The arguments are index, long name, short name, unit, minimum, maximum, default and
        // type. The indices follow the enum, and the tests quote these ranges and defaults, so a
        // change here changes expected numbers below.
        params.addParameter (knob, "KNOB", "Knob", "", 0.0f, 100.0f, 50.0f, vn_paramManager::linear);
        params.addParameter (toggle, "TOGGLE", "Toggle", "", 0.0f, 1.0f, 1.0f, vn_paramManager::onOffSwitch);
        params.addParameter (percent, "PERCENT", "Pct", "%", 0.0f, 100.0f, 100.0f, vn_paramManager::percentage);
        params.addParameter (number, "NUMBER", "Num", "", 0.0f, 1000.0f, 5.0f, vn_paramManager::plainNumber);
        params.addParameter (cutoff, "CUTOFF FREQUENCY", "Cutoff", "Hz", 40.0f, 20000.0f, 1000.0f, vn_paramManager::frequency);
        params.addParameter (level, "LEVEL", "Level", "dB", -60.0f, 6.0f, 0.0f, vn_paramManager::decibel);
        params.addParameter (selector, "SELECTOR", "Select", "", 0.0f, 3.0f, 1.0f, vn_paramManager::choice);
        params.addParameter (division, "DIVISION", "Div", "", 0.0f, 14.0f, 8.0f, vn_paramManager::noteDivision);
        params.addParameter (delayTime, "DELAY TIME", "Delay", "ms", 0.0f, 1000.0f, 250.0f, vn_paramManager::syncableTime);
        params.addParameter (lfoRate, "LFO RATE", "Rate", "Hz", 0.1f, 10.0f, 1.0f, vn_paramManager::syncableRate);
        // The plain value of the two raw kinds is the normalised position itself, so the default
        // is 0.5 of the way, not 0.5 ms.
        params.addParameter (rawDelay, "RAW DELAY", "RawDly", "ms", 0.0f, 1000.0f, 0.5f, vn_paramManager::rawTime);
        params.addParameter (rawLfoRate, "RAW RATE", "RawRate", "Hz", 0.1f, 10.0f, 0.5f, vn_paramManager::rawRate);
        params.addParameter (note, "NOTE", "Note", "", 0.0f, 127.0f, 60.0f, vn_paramManager::midiNote);
        // Uses a bare type number instead of a named type. Its values are expected to print as
        // whole numbers, 7 as "   7".
        params.addParameter (unknownType, "ODD", "Odd", "", 0.0f, 10.0f, 5.0f, 40);
        params.addParameter (unitChoice, "UNIT CHOICE", "UChoice", "", 0.0f, 1.0f, 0.0f, vn_paramManager::choice);
    }

    // The length given to getDisplayText includes the closing zero. The array is larger than the
    // default length and starts as zeros, so the string always ends inside it.
    std::string display (int index, int length = 20) const
    {
        std::array<char, 32> buffer {};
        params.getDisplayText (index, buffer.data(), length);
        return buffer.data();
    }

    std::string formatted (int index, float plain, int length = 20) const
    {
        std::array<char, 32> buffer {};
        params.formatValue (index, buffer.data(), plain, length);
        return buffer.data();
    }

    // Here the length counts characters without the closing zero, unlike in the two helpers above:
    // a length of 1 still yields "d", which takes two bytes.
    std::string unit (int index, int length = 19) const
    {
        std::array<char, 32> buffer {};
        params.getUnitText (index, buffer.data(), length);
        return buffer.data();
    }

    vn_paramManager params;
};

// Writes into a buffer filled with a marker and checks that nothing lands at or after `size`.
template <typename Write>
std::string writeGuarded (int size, Write&& write)
{
    // Left without initial values because fill sets all 64 bytes; the marker must be a character
    // that the checked texts do not contain.
    std::array<char, 64> buffer;
    buffer.fill ('#');
    write (buffer.data());
    for (size_t i = (size_t) size; i < buffer.size(); ++i)
        EXPECT_EQ (buffer[i], '#') << "written past the buffer at " << i;
    // The search for the zero stops at size, so a text without one comes back with exactly size
    // characters, and size 0 gives an empty string instead of reading markers.
    return std::string (buffer.data(), strnlen (buffer.data(), (size_t) size));
}
} // namespace

TEST_F (ParamManagerTest, AddingStoresTheRowAndStartsAtTheDefault)
{
    EXPECT_EQ (params.getNumParameters(), 15);
    EXPECT_EQ (params.getName (cutoff), "CUTOFF FREQUENCY");
    EXPECT_EQ (params.getMinimum (cutoff), 40.0f);
    EXPECT_EQ (params.getMaximum (cutoff), 20000.0f);
    EXPECT_EQ (params.getDefaultValue (cutoff), 1000.0f);
    EXPECT_EQ (params.getType (cutoff), vn_paramManager::frequency);
    EXPECT_TRUE (params.isRandomisable (cutoff));
    EXPECT_EQ (params.getPlainValue (knob), 50.0f);
    EXPECT_EQ (params.getNormalisedValue (knob), 0.5f);
    EXPECT_EQ (params.getPlainValue (cutoff), 1000.0f);
    // The frequency scale is logarithmic: 1000 Hz is 25 times the minimum and the maximum is 500
    // times it, so the position is ln 25 / ln 500, about 0.518.
    EXPECT_FLOAT_EQ (params.getNormalisedValue (cutoff), (float) (std::log (25.0) / std::log (500.0)));
    EXPECT_FALSE (params.isTempoSynced (delayTime));
}

// The two writes come first to show that they create no row: the count stays 15 and the later
// reads still give 0 or an empty text.
TEST_F (ParamManagerTest, NeverAddedIndexReadsZerosAndIgnoresWrites)
{
    params.setNormalisedValue (neverAdded, 0.7f);
    params.setPlainValue (neverAdded, 3.0f);
    EXPECT_EQ (params.getNumParameters(), 15);
    EXPECT_EQ (params.getNormalisedValue (neverAdded), 0.0f);
    EXPECT_EQ (params.getPlainValue (neverAdded), 0.0f);
    EXPECT_EQ (params.getDspValue (neverAdded), 0.0f);
    EXPECT_EQ (params.getType (neverAdded), 0);
    EXPECT_EQ (params.getName (neverAdded), "");
    EXPECT_EQ (unit (neverAdded), "");
    EXPECT_EQ (display (neverAdded), "   0");
    // There is no range to place the value in, yet the result stays within 0..1: a positive number
    // goes to the upper end and a negative one to the lower.
    EXPECT_EQ (params.plainToNormalised (neverAdded, 5.0f), 1.0f);
    EXPECT_EQ (params.plainToNormalised (neverAdded, -5.0f), 0.0f);
}

// The threshold itself still counts as off. In the last check a length of 3 leaves room for two
// characters and the closing zero, so "Off" is cut to "Of".
TEST_F (ParamManagerTest, SwitchTurnsOnAboveHalf)
{
    params.setNormalisedValue (toggle, 0.5f);
    EXPECT_EQ (params.getPlainValue (toggle), 0.0f);
    EXPECT_EQ (display (toggle), "Off");
    params.setNormalisedValue (toggle, 0.5001f);
    EXPECT_EQ (params.getPlainValue (toggle), 1.0f);
    EXPECT_EQ (display (toggle), "On");
    EXPECT_EQ (formatted (toggle, 0.0f, 3), "Of");
}

TEST_F (ParamManagerTest, ValuesAreStoredUnchangedButConversionsStayInRange)
{
    struct Case
    {
        int index;
        float normalised, plain, dsp;
    };
    // Linear kinds carry the excess into the plain value: 1.5 on a range of 0..100 gives 150, and
    // the DSP value is cut to 100. The logarithmic cutoff is already limited in its plain value,
    // even for infinity. The percentage gives a fraction, so 200 % ends at 1.
    const Case cases[] {
        { knob, 1.5f, 150.0f, 100.0f },
        { knob, -0.5f, -50.0f, 0.0f },
        { percent, 2.0f, 200.0f, 1.0f },
        { cutoff, 1.5f, 20000.0f, 20000.0f },
        { cutoff, -0.5f, 40.0f, 40.0f },
        { cutoff, infinity, 20000.0f, 20000.0f },
        { selector, 2.0f, 6.0f, 3.0f },
        { selector, -1.0f, -3.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        params.setNormalisedValue (c.index, c.normalised);
        EXPECT_EQ (params.getNormalisedValue (c.index), c.normalised) << c.index;
        EXPECT_FLOAT_EQ (params.getPlainValue (c.index), c.plain) << c.index << " at " << c.normalised;
        EXPECT_FLOAT_EQ (params.getDspValue (c.index), c.dsp) << c.index << " at " << c.normalised;
    }
}

// The top of the range, 6 dB, is a gain of 10^(6/20) = 1.99526. The bottom is complete silence:
// -60 dB reads 0 and not 0.001, and not-a-number falls to the same end.
TEST_F (ParamManagerTest, LevelOutsideItsRangeReadsTheGainAtTheNearestEnd)
{
    params.setNormalisedValue (level, 1.5f);
    EXPECT_NEAR (params.getDspValue (level), 1.99526f, 1e-5f);
    params.setNormalisedValue (level, -0.5f);
    EXPECT_EQ (params.getDspValue (level), 0.0f);
    params.setNormalisedValue (level, notANumber);
    EXPECT_EQ (params.getDspValue (level), 0.0f);
    params.setNormalisedValue (level, 0.0f);
    EXPECT_EQ (params.getDspValue (level), 0.0f);
    params.setNormalisedValue (level, 1.0f);
    EXPECT_NEAR (params.getDspValue (level), 1.99526f, 1e-5f);
}

// A not-a-number written as a normalised value is kept and reads back as such, so each reader has
// to cope with it. Written as a plain value it becomes a normalised 0.
TEST_F (ParamManagerTest, NotANumberNeverEscapesIntoTablesOrLimitedValues)
{
    for (const int index : { knob, toggle, percent, number, cutoff, level, selector, division, delayTime, lfoRate,
                             rawDelay, rawLfoRate, note, unknownType })
    {
        params.setNormalisedValue (index, notANumber);
        EXPECT_TRUE (std::isnan (params.getNormalisedValue (index))) << index;
        EXPECT_FALSE (std::isnan (params.getNudgedDspValue (index, 0.0f))) << index;
        // A text of fewer than 8 characters proves that the closing zero was written inside the
        // buffer; an unterminated one would come back with all 8.
        const auto text = writeGuarded (8, [&] (char* buffer) { params.getDisplayText (index, buffer, 8); });
        EXPECT_LT (text.size(), 8u) << index;
        params.setPlainValue (index, notANumber);
        EXPECT_EQ (params.getNormalisedValue (index), 0.0f) << index;
    }
    params.setNormalisedValue (cutoff, notANumber);
    EXPECT_EQ (params.getPlainValue (cutoff), 40.0f);
    EXPECT_EQ (params.getDspValue (cutoff), 40.0f);
}

// The plain setter keeps 30000 as given, whereas a normalised 1.5 reads 20000. The other forms are
// limited on their own, and -10, which has no logarithm, must still give 0.
TEST_F (ParamManagerTest, PlainValueOutsideTheRangeKeepsNormalisedInside)
{
    params.setPlainValue (cutoff, 30000.0f);
    EXPECT_EQ (params.getPlainValue (cutoff), 30000.0f);
    EXPECT_EQ (params.getNormalisedValue (cutoff), 1.0f);
    EXPECT_EQ (params.getDspValue (cutoff), 20000.0f);
    params.setPlainValue (cutoff, 10.0f);
    EXPECT_EQ (params.getNormalisedValue (cutoff), 0.0f);
    params.setPlainValue (cutoff, -10.0f);
    EXPECT_EQ (params.getNormalisedValue (cutoff), 0.0f);
    EXPECT_EQ (params.plainToNormalised (knob, 250.0f), 1.0f);
}

TEST_F (ParamManagerTest, FormatsByType)
{
    struct Case
    {
        int index;
        float plain;
        const char* text;
    };
    // Whole numbers are right-aligned in four characters and lose their fraction, 2.9 to 2. The
    // plain number trades decimals for digits: three below 1, then two, one and none. Divisions
    // are padded to five characters. Notes count octaves from -2: 60 is 5 * 12, so C in octave 3,
    // and 127 is 10 * 12 + 7, so G in octave 8.
    const Case cases[] {
        { knob, 0.37f, "   0" },
        { knob, 42.0f, "  42" },
        { percent, 50.0f, "  50" },
        { number, 0.5f, "0.500" },
        { number, 5.0f, "5.00" },
        { number, 50.0f, "50.0" },
        { number, 500.0f, " 500" },
        { cutoff, 440.0f, " 440" },
        { level, -3.4f, "  -3" },
        { selector, 2.9f, "   2" },
        { division, 8.0f, "1/4  " },
        { delayTime, 250.0f, " 250" },
        { lfoRate, 2.5f, "2.50" },
        { rawDelay, 0.25f, " 250" },
        { rawLfoRate, 0.5f, "0.500" },
        { note, 60.0f, "C3" },
        { note, 61.0f, "C#3" },
        { note, 0.0f, "C-2" },
        { note, 127.0f, "G8" },
        { unknownType, 7.0f, "   7" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (formatted (c.index, c.plain), c.text) << c.index << " at " << c.plain;
}

// The first number is the real size of the buffer. formatValue counts the closing zero in its
// length, so 5 leaves four digits, and with 0 it must write nothing. The name, unit and frequency
// calls do not count it, so their buffers are one byte larger than the length passed.
TEST_F (ParamManagerTest, TextsNeverPassTheirBuffers)
{
    EXPECT_EQ (writeGuarded (5, [&] (char* b) { params.formatValue (knob, b, 123456.0f, 5); }), "1234");
    // The float nearest to 1e30 has 31 digits; the first 19 of them and the closing zero fill the
    // 20 bytes.
    EXPECT_EQ (writeGuarded (20, [&] (char* b) { params.formatValue (knob, b, 1.0e30f, 20); }), "1000000015047466219");
    EXPECT_EQ (writeGuarded (1, [&] (char* b) { params.formatValue (knob, b, 5.0f, 1); }), "");
    EXPECT_EQ (writeGuarded (0, [&] (char* b) { params.formatValue (knob, b, 5.0f, 0); }), "");
    EXPECT_EQ (writeGuarded (5, [&] (char* b) { params.getNameText (cutoff, b, 4); }), "Cuto");
    EXPECT_EQ (writeGuarded (2, [&] (char* b) { params.getUnitText (level, b, 1); }), "d");
    // This call takes no length: six decimals need eight characters and a zero, so the caller must
    // provide at least nine bytes.
    EXPECT_EQ (writeGuarded (9, [&] (char* b) { params.getNormalisedText (knob, b); }), "0.500000");
    EXPECT_EQ (writeGuarded (4, [&] (char* b) { params.formatFrequency (b, 2500.0f, 3); }), "2.5");
}

// Up to a length of 8 the short name is used; from 9 on it is the long name, cut to the length if
// needed: nine characters of it are "CUTOFF FR".
TEST_F (ParamManagerTest, NameTextPicksShortOrLongName)
{
    std::array<char, 32> buffer {};
    params.getNameText (cutoff, buffer.data(), 8);
    EXPECT_STREQ (buffer.data(), "Cutoff");
    params.getNameText (cutoff, buffer.data(), 9);
    EXPECT_STREQ (buffer.data(), "CUTOFF FR");
    params.getNameText (cutoff, buffer.data(), 30);
    EXPECT_STREQ (buffer.data(), "CUTOFF FREQUENCY");
}

TEST_F (ParamManagerTest, OtherTexts)
{
    std::array<char, 32> buffer {};
    params.setNormalisedValue (knob, 0.123456789f);
    params.getNormalisedText (knob, buffer.data());
    EXPECT_STREQ (buffer.data(), "0.123457");

    params.setPlainValue (knob, 5.0f);
    // The compact form drops the leading spaces of "   5". A length of 0 still writes the closing
    // zero, since the "5" left in the buffer is gone afterwards.
    params.getCompactDisplayText (knob, buffer.data(), 20);
    EXPECT_STREQ (buffer.data(), "5");
    params.getCompactDisplayText (knob, buffer.data(), 0);
    EXPECT_STREQ (buffer.data(), "");

    // Converts the given normalised value without storing it. No length is passed, and the
    // four-character width is a minimum that 20000 exceeds.
    params.formatNormalisedValue (cutoff, buffer.data(), 1.0f);
    EXPECT_STREQ (buffer.data(), "20000");
    params.formatNormalisedValue (selector, buffer.data(), 1.0f);
    EXPECT_STREQ (buffer.data(), "   3");

    // Frequencies from the thousands are shown in kilohertz with three decimals, 2500 as 2.500;
    // 440 stays in hertz.
    params.formatFrequency (buffer.data(), 2500.0f, 20);
    EXPECT_STREQ (buffer.data(), "2.500");
    params.formatFrequency (buffer.data(), 440.0f, 20);
    EXPECT_STREQ (buffer.data(), "440");
}

// The stored unit "ms" is spelled "msec" where the length allows, and a length of 4 is still too
// short for that. Once tempo sync is on, the value is a note division, so the unit is empty.
TEST_F (ParamManagerTest, UnitTexts)
{
    EXPECT_EQ (unit (level), "dB");
    EXPECT_EQ (unit (knob), "");
    EXPECT_EQ (unit (delayTime), "msec");
    EXPECT_EQ (unit (delayTime, 4), "ms");
    EXPECT_EQ (unit (rawDelay), "msec");
    EXPECT_EQ (unit (lfoRate), "Hz");
    EXPECT_EQ (unit (rawLfoRate), "Hz");
    params.setTempoSync (delayTime, true);
    params.setTempoSync (lfoRate, true);
    EXPECT_EQ (unit (delayTime), "");
    EXPECT_EQ (unit (lfoRate), "");
}

TEST_F (ParamManagerTest, ParsesNumbersAndLimitsThem)
{
    float value = 0.0f;
    vn_paramManager unitRange;
    unitRange.addParameter (0, "A", "A", "", 0.0f, 1.0f, 0.0f, vn_paramManager::linear);
    // A number outside the range still counts as parsed; it is just limited, here from 2.5 to 1.
    EXPECT_TRUE (unitRange.parseText (0, "2.5", value));
    EXPECT_EQ (value, 1.0f);

    EXPECT_TRUE (params.parseText (knob, "42.5", value));
    EXPECT_EQ (value, 42.5f);
    // When the text is no number, the value passed in is limited and handed back, 500 as 100. The
    // argument is therefore read as well as written and must be set before the call.
    value = 500.0f;
    EXPECT_FALSE (params.parseText (knob, "loud", value));
    EXPECT_EQ (value, 100.0f);
    // A switch does not parse numbers: the 1 expected here is the old value 3 limited to the
    // range, not the text.
    value = 3.0f;
    EXPECT_FALSE (params.parseText (toggle, "1", value));
    EXPECT_EQ (value, 1.0f);
}

TEST_F (ParamManagerTest, ParsesNoteDivisions)
{
    struct Case
    {
        const char* text;
        bool matches;
        int number;
    };
    // Spaces around the text and before the T are skipped, and whatever follows a complete
    // division is ignored. Numbers rise with note length, from 0 for "1/32" to 14 for "1/1".
    const Case cases[] {
        { "1/32", true, 0 }, { "1/8.", true, 7 }, { "1/4 T", true, 6 }, { " 1/1 ", true, 14 },
        { "1/2.", true, 13 }, { "1/5", false, 0 }, { "1/16T   x", true, 1 }, { "", false, 0 },
    };
    for (const auto& c : cases)
    {
        int number = -1;
        EXPECT_EQ (params.parseNoteDivision (c.text, number), c.matches) << c.text;
        if (c.matches)
        {
            EXPECT_EQ (number, c.number) << c.text;
        }
    }

    float value = 0.0f;
    EXPECT_TRUE (params.parseText (division, "1/8.", value));
    EXPECT_EQ (value, 7.0f);
    params.setTempoSync (lfoRate, true);
    EXPECT_TRUE (params.parseText (lfoRate, "1/4", value));
    // A synced rate counts from the other end, because a longer note means a slower rate: "1/4" is
    // number 8 in the table, so it becomes 14 - 8 = 6. The delay time below keeps the table order.
    EXPECT_EQ (value, 6.0f);
    params.setTempoSync (delayTime, true);
    EXPECT_TRUE (params.parseText (delayTime, "1/2", value));
    EXPECT_EQ (value, 11.0f);
}

// The DSP value is the length in quarter notes: a dotted eighth is 0.75 and a whole note 4.
TEST_F (ParamManagerTest, NoteDivisionMapsToLengths)
{
    params.setNormalisedValue (division, 0.5f);
    EXPECT_EQ (params.getPlainValue (division), 7.0f);
    EXPECT_EQ (params.getDspValue (division), 0.75f);
    EXPECT_EQ (display (division), "1/8. ");
    params.setNormalisedValue (division, 1.0f);
    EXPECT_EQ (params.getPlainValue (division), 14.0f);
    EXPECT_EQ (params.getDspValue (division), 4.0f);
    // The scale has fifteen equal slots, so number 3 starts at 3 / 15 = 0.2 and not at 3 / 14.
    EXPECT_FLOAT_EQ (params.plainToNormalised (division, 3.0f), 0.2f);
}

TEST_F (ParamManagerTest, TempoSyncSwitchesTimeAndRateToDivisions)
{
    params.setNormalisedValue (delayTime, 0.5f);
    EXPECT_EQ (params.getPlainValue (delayTime), 500.0f);
    EXPECT_EQ (params.getDspValue (delayTime), 500.0f);

    // Switching sync leaves the stored position alone and reads it differently: 0.5 was 500 ms and
    // now falls into slot 7 of 0..14, the dotted eighth.
    params.setTempoSync (delayTime, true);
    EXPECT_TRUE (params.isTempoSynced (delayTime));
    EXPECT_EQ (params.getSyncState (delayTime), 1);
    EXPECT_EQ (params.getPlainValue (delayTime), 7.0f);
    EXPECT_EQ (params.getDspValue (delayTime), 0.75f);
    EXPECT_EQ (display (delayTime), "1/8. ");

    params.setNormalisedValue (lfoRate, 0.2f);
    params.setTempoSync (lfoRate, true);
    // The rate runs backwards through the slots: (1 - 0.2) * 15 = 12, a whole-note triplet of 8/3
    // quarters. Its DSP value is the reciprocal, 0.375.
    EXPECT_EQ (params.getPlainValue (lfoRate), 12.0f);
    EXPECT_FLOAT_EQ (params.getDspValue (lfoRate), 0.375f);
    EXPECT_EQ (display (lfoRate), "1/1 T");

    params.setTempoSync (lfoRate, false);
    EXPECT_FALSE (params.isTempoSynced (lfoRate));
    // With sync off, the untouched 0.2 is a point on the logarithmic scale from 0.1 to 10 Hz
    // again, about 0.251 Hz.
    EXPECT_NEAR (params.getPlainValue (lfoRate), 0.1f * std::pow (100.0f, 0.2f), 1e-3f);

    // Kinds that are not a time or a rate ignore the request.
    params.setTempoSync (knob, true);
    EXPECT_FALSE (params.isTempoSynced (knob));
}

// The plain value stays at the position while the DSP value is converted: 0.25 of 1000 ms is 250.
// Synced, 0.25 * 15 = 3.75 falls into slot 3, an eighth triplet of 1/3 quarter.
TEST_F (ParamManagerTest, RawTimeAndRateKeepTheNormalisedValue)
{
    params.setNormalisedValue (rawDelay, 0.25f);
    EXPECT_EQ (params.getPlainValue (rawDelay), 0.25f);
    EXPECT_EQ (params.getDspValue (rawDelay), 250.0f);
    params.setTempoSync (rawDelay, true);
    EXPECT_EQ (params.getDspValue (rawDelay), 1.0f / 3.0f);
    EXPECT_EQ (display (rawDelay), "1/8 T");

    params.setNormalisedValue (rawLfoRate, 0.5f);
    // Halfway on the logarithmic scale is the geometric mean, sqrt (0.1 * 10) = 1 Hz. Synced, the
    // same position is a dotted eighth, and the rate is one over its 0.75 quarters.
    EXPECT_NEAR (params.getDspValue (rawLfoRate), 1.0f, 1e-3f);
    params.setTempoSync (rawLfoRate, true);
    EXPECT_EQ (params.getDspValue (rawLfoRate), 1.0f / 0.75f);
}

TEST_F (ParamManagerTest, SyncedDivisionsOutsideTheRangeReadTheTableEnds)
{
    params.setTempoSync (delayTime, true);
    params.setTempoSync (lfoRate, true);
    params.setTempoSync (rawDelay, true);
    struct Case
    {
        int index;
        float normalised, dsp;
    };
    // Positions far outside 0..1 must not index past the table, whose lengths run from 0.125 to 4.
    // The rate reads reciprocals in reverse, so 5 gives 1 / 0.125 = 8 and -5 gives 1 / 4.
    // Not-a-number reads the first length.
    const Case cases[] {
        { delayTime, 5.0f, 4.0f }, { delayTime, -5.0f, 0.125f }, { delayTime, notANumber, 0.125f },
        { lfoRate, 5.0f, 8.0f }, { lfoRate, -5.0f, 0.25f },
        { rawDelay, 5.0f, 4.0f }, { rawDelay, -5.0f, 0.125f },
        { division, 5.0f, 4.0f }, { division, -5.0f, 0.125f }, { division, notANumber, 0.125f },
    };
    for (const auto& c : cases)
    {
        params.setNormalisedValue (c.index, c.normalised);
        EXPECT_FLOAT_EQ (params.getDspValue (c.index), c.dsp) << c.index << " at " << c.normalised;
        EXPECT_FALSE (display (c.index).empty());
    }
}

// Halfway along 0..127 is 63.5, which reads as the whole note 64; 64 is 5 * 12 + 4, hence E in
// octave 3.
TEST_F (ParamManagerTest, MidiNoteIsAWholeNumber)
{
    params.setNormalisedValue (note, 0.5f);
    EXPECT_EQ (params.getPlainValue (note), 64.0f);
    EXPECT_EQ (display (note), "E3");
}

TEST_F (ParamManagerTest, StepsUpAndDown)
{
    struct Case
    {
        int index;
        float start;
        bool up;
        float expected;
    };
    // Continuous kinds move by 1 and stop at the ends, 99.5 going to 100. A switch, a choice and a
    // division wrap around. The note wraps from 127 up to 0 but stays at 0 when stepped down.
    const Case cases[] {
        { knob, 50.0f, true, 51.0f }, { knob, 99.5f, true, 100.0f }, { knob, 0.5f, false, 0.0f },
        { toggle, 0.0f, true, 1.0f }, { toggle, 1.0f, true, 0.0f }, { toggle, 1.0f, false, 0.0f },
        { selector, 3.0f, true, 0.0f }, { selector, 0.0f, false, 3.0f }, { selector, 1.0f, false, 0.0f },
        { division, 14.0f, true, 0.0f }, { division, 0.0f, false, 14.0f },
        { note, 127.0f, true, 0.0f }, { note, 0.0f, false, 0.0f },
        { delayTime, 1000.0f, true, 1000.0f },
    };
    for (const auto& c : cases)
    {
        params.setPlainValue (c.index, c.start);
        if (c.up)
            params.stepUp (c.index);
        else
            params.stepDown (c.index);
        EXPECT_EQ (params.getPlainValue (c.index), c.expected) << c.index << (c.up ? " up from " : " down from ") << c.start;
    }
}

TEST_F (ParamManagerTest, RandomiseRespectsTheFlagAndTheKind)
{
    // A fixed seed makes whatever is drawn from std::rand repeat from run to run.
    std::srand (7);
    params.setRandomisable (knob, false);
    EXPECT_FALSE (params.isRandomisable (knob));
    params.setNormalisedValue (knob, 0.25f);
    params.randomise (knob);
    EXPECT_EQ (params.getNormalisedValue (knob), 0.25f);

    bool sawOn = false, sawOff = false, sawFraction = false;
    for (int i = 0; i < 64; ++i)
    {
        params.randomise (toggle);
        params.randomise (unitChoice);
        params.randomise (cutoff);
        for (const int index : { toggle, unitChoice })
        {
            const float n = params.getNormalisedValue (index);
            // A switch and a choice with the range 0..1 have just two values, so a draw must land
            // on an end; the cutoff may land anywhere between.
            ASSERT_TRUE (n == 0.0f || n == 1.0f) << index;
            (n == 1.0f ? sawOn : sawOff) = true;
        }
        const float n = params.getNormalisedValue (cutoff);
        ASSERT_GE (n, 0.0f);
        ASSERT_LE (n, 1.0f);
        sawFraction = sawFraction || (n > 0.0f && n < 1.0f);
    }
    EXPECT_TRUE (sawOn && sawOff && sawFraction);
}

// The offset is added to the normalised position before conversion: 0.5 + 0.1 gives 60, and sums
// outside 0..1 are limited. The stored position must still be 0.5 afterwards.
TEST_F (ParamManagerTest, NudgedDspValueStoresNothing)
{
    params.setNormalisedValue (knob, 0.5f);
    EXPECT_FLOAT_EQ (params.getNudgedDspValue (knob, 0.1f), 60.0f);
    EXPECT_FLOAT_EQ (params.getNudgedDspValue (knob, 1.0f), 100.0f);
    EXPECT_FLOAT_EQ (params.getNudgedDspValue (knob, -1.0f), 0.0f);
    EXPECT_EQ (params.getNormalisedValue (knob), 0.5f);
    params.setNormalisedValue (level, 0.5f);
    EXPECT_NEAR (params.getNudgedDspValue (level, 0.5f), 1.99526f, 1e-5f);
}

TEST_F (ParamManagerTest, ValueStringsListTheWholeNumbersOfAChoice)
{
    // The old entry shows that the list is replaced rather than extended. A parameter that is not
    // a choice leaves it empty.
    std::vector<std::string> strings { "stale" };
    params.getValueStrings (selector, strings);
    EXPECT_EQ (strings, (std::vector<std::string> { "0", "1", "2", "3" }));
    params.getValueStrings (knob, strings);
    EXPECT_TRUE (strings.empty());
}

TEST_F (ParamManagerTest, PreferredValueIsTheNormalisedOne)
{
    EXPECT_FALSE (params.prefersPlainValue (knob));
    // The knob stands at its default, so a plain result would be 50.
    EXPECT_EQ (params.getPreferredValue (knob), 0.5f);
}

TEST_F (ParamManagerTest, MementoGroupsCaptureAndRecallValues)
{
    params.setNormalisedValue (knob, 0.1f);
    params.setNormalisedValue (cutoff, 0.2f);
    // Creating a group also captures the current values, here 0.1 and 0.2, with no separate
    // capture call. Groups are numbered from 0 in order of creation.
    const int group = params.createMementoGroup ({ cutoff, knob });
    EXPECT_EQ (group, 0);
    EXPECT_EQ (params.createMementoGroup ({ level }), 1);

    params.setNormalisedValue (knob, 0.9f);
    params.setNormalisedValue (cutoff, 0.8f);
    params.recallMementoGroup (group);
    EXPECT_EQ (params.getNormalisedValue (knob), 0.1f);
    EXPECT_EQ (params.getNormalisedValue (cutoff), 0.2f);
    // The recall refreshes the plain value along with the normalised one, 0.1 of 100 giving 10.
    EXPECT_FLOAT_EQ (params.getPlainValue (knob), 10.0f);

    params.setNormalisedValue (knob, 0.6f);
    params.captureMementoGroup (group);
    params.setNormalisedValue (knob, 0.0f);
    params.recallMementoGroup (group);
    EXPECT_EQ (params.getNormalisedValue (knob), 0.6f);

    // Only groups 0 and 1 exist; numbers above or below them are ignored and change no value.
    params.recallMementoGroup (5);
    params.captureMementoGroup (-1);
    EXPECT_EQ (params.getNormalisedValue (knob), 0.6f);
}
