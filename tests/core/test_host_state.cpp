/*
 * Checks how the processor saves its 31 parameters for a host and reads them back. blob() builds a
 * state by hand from a magic number, a length and XML text, so the tests can hand over documents
 * and headers that a normal save would not produce. valuesOf() captures the parameters, and the
 * parametersChanged flag, cleared before a restore that checks it, tells whether the state was
 * taken. A state that cannot be read leaves both alone; a readable one raises the flag even when
 * none of its children applies.
 */
#include "processor_test_support.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace processor_test;

namespace
{
// Stored low byte first, so the bytes 56 43 32 21 spell the text.
constexpr uint32_t xmlMagic = 0x21324356; // "VC2!"

// Lays out magic, length, text and a closing zero byte. The length is a separate argument so that
// a row can claim one the text does not have.
juce::MemoryBlock blob (uint32_t magic, uint32_t storedLength, const std::string& text)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    out.writeInt ((int) magic);
    out.writeInt ((int) storedLength);
    out.write (text.data(), text.size());
    out.writeByte (0);
    // The stream may reserve more than it has written; flushing trims the block to its real size
    // before it is returned.
    out.flush();
    return block;
}

juce::MemoryBlock stateOf (const std::string& xml)
{
    // The length counts the closing zero: "<Root/>" has 7 characters, stores 8 and makes a block
    // of 16 bytes.
    return blob (xmlMagic, (uint32_t) xml.size() + 1, xml);
}

void restore (ZarvelinOruAudioProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), (int) block.getSize());
}

// A state found by fuzzing the plug-in, as a host hands it over.
juce::MemoryBlock damagedState (const char* name)
{
    juce::MemoryBlock block;
    juce::File (ZARVELIN_TEST_DATA_FOLDER).getChildFile (name).loadFileAsData (block);
    return block;
}

std::vector<float> valuesOf (ZarvelinOruAudioProcessor& processor)
{
    std::vector<float> values;
    for (int index = 0; index < 31; ++index)
        values.push_back (processor.getParameter (index));
    return values;
}
} // namespace

TEST (HostState, SavedValuesComeBackToSixSignificantDigits)
{
    ZarvelinOruAudioProcessor saved;
    // fmod keeps the product below 1: index 30 gives 33 * 0.1234567 = 4.07407 and so 0.07407.
    for (int index = 0; index < 31; ++index)
        saved.setParameter (index, std::fmod (0.1234567f * (float) (index + 3), 1.0f));
    saved.setParameter (5, 1e-5f);
    saved.setParameter (6, 0.0f);
    saved.setParameter (7, 1.0f);
    juce::MemoryBlock state;
    saved.getStateInformation (state);

    ZarvelinOruAudioProcessor restored;
    restored.parametersChanged = false;
    restore (restored, state);
    EXPECT_TRUE (restored.parametersChanged.load());
    for (int index = 0; index < 31; ++index)
    {
        const float original = saved.getParameter (index);
        // Rounding to six digits moves a value by at most 5 millionths of itself, so the tolerance
        // scales with the value. For 0 it is 0, and the value must come back exactly.
        EXPECT_NEAR (restored.getParameter (index), original, 5e-6f * original) << "parameter " << index;
    }
}

TEST (HostState, DocumentIsARootWithOneTextChildPerParameter)
{
    ZarvelinOruAudioProcessor processor;
    processor.setParameter (5, 1e-5f);
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    ASSERT_GT (state.getSize(), 8u);
    EXPECT_EQ (std::memcmp (state.getData(), "VC2!", 4), 0);

    const auto root = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getTagName(), "Root");
    ASSERT_EQ (root->getNumChildElements(), 31);
    for (int index = 0; index < 31; ++index)
        EXPECT_EQ (root->getChildElement (index)->getTagName(), juce::String (index));

    struct Row { int index; const char* text; };
    // Apart from 5, these parameters were not set here, so the rows also pin their default values.
    const Row rows[] = { { 0, "0" }, { 5, "1e-05" }, { 12, "1" }, { 21, "0.740363" }, { 3, "0.869565" } };
    for (const auto& row : rows)
        EXPECT_EQ (root->getChildElement (row.index)->getAllSubText(), row.text);
}

TEST (HostState, BadBlobsChangeNothing)
{
    const std::string document = "<Root><0>0.5</0></Root>";
    struct Row { const char* name; juce::MemoryBlock block; };
    // The rows with a wrong magic or length carry a valid document, so the header alone has to get
    // them rejected.
    const Row rows[] = {
        { "empty", juce::MemoryBlock() },
        { "eight bytes", [] { auto b = stateOf ("<Root/>"); b.setSize (8); return b; }() },
        { "other magic", blob (0x21324357, (uint32_t) document.size() + 1, document) },
        { "length zero", blob (xmlMagic, 0, document) },
        { "length above 2^31 - 1", blob (xmlMagic, 0x80000000u, document) },
        { "not XML", stateOf ("this is not a document") },
        { "unfinished XML", stateOf ("<Root><0>0.5</0>") },
        // Damaged UTF-8 on which the framework's parser loops forever or reads past its text.
        { "state-hang.bin", damagedState ("state-hang.bin") },
        { "state-overread.bin", damagedState ("state-overread.bin") },
        // A text that ends after "&#x": the parser's reference reading steps past the end.
        { "state-entity-overread.bin", damagedState ("state-entity-overread.bin") },
        // Valid UTF-8 on which the parser loops forever: an instruction where a child may start.
        { "instruction before text", stateOf ("<Root><?x?>1<0>0.5</0></Root>") },
        { "instruction after a comment", stateOf ("<Root><0>0.5</0><!-- c --> <?x y?> 1</Root>") },
        // An entity defined through itself overflows the parser's stack; overlong forms and
        // surrogates are not UTF-8.
        { "document type", stateOf ("<!DOCTYPE Root [<!ENTITY v \"0.5&v;\">]><Root><0>&v;</0></Root>") },
        { "overlong zero", stateOf ("<Root><0>0.5\xC0\x80</0></Root>") },
        { "surrogate", stateOf ("<Root><0>0.5</0><!-- \xED\xA0\x80 --></Root>") },
    };
    for (const auto& row : rows)
    {
        ZarvelinOruAudioProcessor processor;
        // The valid document sets parameter 0 to 0.5, so starting from 0.75 makes a blob that was
        // accepted after all show up.
        processor.setParameter (0, 0.75f);
        const auto before = valuesOf (processor);
        processor.parametersChanged = false;
        restore (processor, row.block);
        EXPECT_EQ (valuesOf (processor), before) << row.name;
        EXPECT_FALSE (processor.parametersChanged.load()) << row.name;
    }
}

// Exponents of ten digits overflowed the framework's number reading; they stand for values far
// outside every range, which the processor limits to 0..1.
TEST (HostState, HugeExponentsReadAsTheValuesTheyStandFor)
{
    const auto block = damagedState ("state-exponent-overflow.bin");
    // A file that could not be loaded leaves the block empty; this stops the test before it
    // compares values.
    ASSERT_GT (block.getSize(), 8u);
    ZarvelinOruAudioProcessor processor;
    processor.setParameter (3, 0.25f);
    processor.setParameter (5, 0.25f);

    restore (processor, block);

    EXPECT_EQ (processor.getParameter (3), 1.0f);
    EXPECT_EQ (processor.getParameter (5), 0.0f);
}

TEST (HostState, ChildrenAreAppliedInDocumentOrderByTheirTags)
{
    // The rows pin how children are read: a tag counts by its leading digits ("16abc" is 16,
    // "knob" is 0), empty text is 0, a later child overrides an earlier one, and 1.5 is limited to
    // 1.
    struct Row { const char* name; std::string xml; int index; float value; };
    const Row rows[] = {
        { "another root name", "<Zarvi3PresetFile><13>0.5</13></Zarvi3PresetFile>", 13, 0.5f },
        { "tag without digits", "<Root><knob>0.625</knob></Root>", 0, 0.625f },
        { "digits then letters", "<Root><16abc>0.25</16abc></Root>", 16, 0.25f },
        { "empty text", "<Root><15></15></Root>", 15, 0.0f },
        { "repeated tag", "<Root><0>0.5</0><0>0.25</0></Root>", 0, 0.25f },
        { "value above the range", "<Root><1>1.5</1></Root>", 1, 1.0f },
    };
    for (const auto& row : rows)
    {
        ZarvelinOruAudioProcessor processor;
        // 0.9 is none of the expected results, so a child that was ignored would fail the
        // comparison.
        processor.setParameter (row.index, 0.9f);
        auto expected = valuesOf (processor);
        expected[(size_t) row.index] = row.value;
        processor.parametersChanged = false;
        restore (processor, stateOf (row.xml));
        EXPECT_EQ (valuesOf (processor), expected) << row.name;
        EXPECT_TRUE (processor.parametersChanged.load()) << row.name;
    }
}

TEST (HostState, ChildrenOutsideTheParameterRangeOnlyRaiseTheFlag)
{
    // With indices 0 to 30, 40 lies past the end and -2 before the start; the last root has no
    // children.
    for (const std::string xml : { "<Root><40>0.5</40></Root>", "<Root><-2>0.5</-2></Root>", "<Root/>" })
    {
        ZarvelinOruAudioProcessor processor;
        const auto before = valuesOf (processor);
        processor.parametersChanged = false;
        restore (processor, stateOf (xml));
        EXPECT_EQ (valuesOf (processor), before) << xml;
        EXPECT_TRUE (processor.parametersChanged.load()) << xml;
    }
}

TEST (HostState, RestoredEngineChoiceRunsFromTheNextBlock)
{
    const double rate = 44100.0;
    // `restored` gets FUZZ from a state, `chosen` through setParameter(), and `thru` keeps its
    // default engine as the contrast. They are prepared first, so the choice has to take effect
    // without another prepare().
    ZarvelinOruAudioProcessor restored, chosen, thru;
    for (auto* processor : { &restored, &chosen, &thru })
    {
        ASSERT_TRUE (prepare (*processor, 2, 2, rate));
        processor->setParameter (P::lowKnob1, 0.8f);
    }
    auto expected = valuesOf (restored);
    // 1/13 rounded to six digits, as a saved state holds it. This is not quite the float `chosen`
    // gets below, but it must select the same engine.
    expected[27] = 0.0769231f;

    restore (restored, stateOf ("<Root><27>0.0769231</27></Root>"));
    EXPECT_EQ (valuesOf (restored), expected);
    EXPECT_EQ (restored.getParameterText (27), "FUZZ");
    chosen.setParameter (27, 1.0f / 13.0f);

    auto fuzzRestored = testSignal (2, 2048, rate);
    auto fuzzChosen = fuzzRestored;
    auto unshaped = fuzzRestored;
    process (restored, fuzzRestored);
    process (chosen, fuzzChosen);
    process (thru, unshaped);
    for (int i = 0; i < fuzzRestored.getNumSamples(); ++i)
        ASSERT_EQ (fuzzRestored.getSample (0, i), fuzzChosen.getSample (0, i)) << "sample " << i;

    // Leaves the difference between FUZZ and the default engine. Were it near silence, the
    // equality above would prove little, since a choice without effect would pass too.
    unshaped.addFrom (0, 0, fuzzRestored, 0, 0, unshaped.getNumSamples(), -1.0f);
    EXPECT_GT (rmsOf (unshaped, 0, 1024), 0.05f);
}
