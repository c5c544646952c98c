// Every engine against the engine table: its id, its display name, the class the table builds,
// that a knob captioned "-" is ignored and a captioned one is not, and that knob numbers other
// than 0, 1 and 2 leave it exactly as it was.

#include "dsp/base/vnsp_context.h"
#include "dsp/engines/arc_engine_table.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

namespace
{
// make builds the expected engine without consulting arcEngineTable, so the table is checked
// against an independent list. The tests declare the context before the engines, so it is
// destroyed after them.
struct EngineCase
{
    int id;
    const char* displayName;
    std::function<std::unique_ptr<arcDistortEngine> (vnsp_context&)> make;
};

template <typename Engine>
std::unique_ptr<arcDistortEngine> makePlain (vnsp_context&)
{
    return std::make_unique<Engine>();
}

// The ids double as row numbers of arcEngineTable. The list is kept by hand, so a new engine is
// tested only once it has a row here.
const EngineCase engineCases[] = {
    { 0, "THRU", makePlain<arcBypass> },
    { 1, "FUZZ", makePlain<arcFuzz> },
    { 2, "SATURATE", makePlain<arcSaturate> },
    { 3, "DISTORT", makePlain<arcDistort> },
    { 4, "CLIP", makePlain<arcClip> },
    { 5, "WARP", makePlain<arcSineWarp> },
    { 6, "DEGRADE", makePlain<arcDegrade> },
    { 7, "RINGMOD", [] (vnsp_context& c) { return std::unique_ptr<arcDistortEngine> (new arcAM (c)); } },
    { 8, "X NOISE", [] (vnsp_context& c) { return std::unique_ptr<arcDistortEngine> (new arcNoiseMultiply (c)); } },
    { 9, "OCTAVER", makePlain<arcOctaver> },
    { 10, "WAVY", makePlain<arcWavy> },
    { 11, "RECTIFY", makePlain<arcRectify> },
    { 12, "TUBE CLIP", makePlain<arcTubeclip> },
    { 13, "NERD RAGE", makePlain<arcMirror> },
};

// GoogleTest accepts only letters, digits and underscores in a parameter name, so the rest is
// dropped: "X NOISE" becomes XNOISE. What is left must be non-empty and unique.
std::string caseName (const testing::TestParamInfo<EngineCase>& info)
{
    std::string name;
    // std::isalnum is undefined for a negative char, hence the cast to unsigned char.
    for (const char* c = info.param.displayName; *c != '\0'; ++c)
        if (std::isalnum (static_cast<unsigned char> (*c)))
            name += *c;
    return name;
}

void setKnobs (arcDistortEngine& engine, float k0, float k1, float k2)
{
    engine.setParameter (0, k0);
    engine.setParameter (1, k1);
    engine.setParameter (2, k2);
}

// A loud, slowly rising test signal that crosses zero and reaches past full scale.
float testSignal (int n)
{
    return 1.2f * std::sin (0.031f * static_cast<float> (n)) + 0.05f * std::sin (0.7f * static_cast<float> (n));
}

// Short loud bursts in long quiet stretches, so that NERD RAGE plays its recording back often
// enough for DECAY to show.
float burstSignal (int n)
{
    // 100 samples at full level, then 600 at 2 percent; a run of 3000 samples holds five bursts.
    return n % 700 < 100 ? testSignal (n) : 0.02f * testSignal (n);
}

// NaN compares unequal to itself, so without the second test two engines giving NaN alike would
// count as different.
bool sameSample (float a, float b)
{
    return a == b || (std::isnan (a) && std::isnan (b));
}
} // namespace

class EngineTable : public testing::TestWithParam<EngineCase>
{
};

TEST_P (EngineTable, ReportsItsIdAndTheIdNamesIt)
{
    vnsp_context context;
    const auto engine = GetParam().make (context);
    EXPECT_EQ (engine->getEngineType(), GetParam().id);
    // ASSERT rather than EXPECT: a bad id must end the test before it indexes the table.
    ASSERT_GE (GetParam().id, 0);
    ASSERT_LT (GetParam().id, numEngineTypes);
    EXPECT_STREQ (arcEngineTable[static_cast<size_t> (GetParam().id)].name, GetParam().displayName);
}

TEST_P (EngineTable, BuildsTheEngineOfItsRow)
{
    vnsp_context context;
    const auto expected = GetParam().make (context);
    const auto built = arcEngineTable[static_cast<size_t> (GetParam().id)].build (context);
    // The dereferences below need a non-null engine. typeid on the dereferenced base pointer
    // yields the class actually built.
    ASSERT_NE (built, nullptr);
    EXPECT_EQ (typeid (*built), typeid (*expected));
    EXPECT_EQ (built->getEngineType(), GetParam().id);
}

// Two engines with equal knobs hear the same input, and one has a single knob moved. The check
// works both ways: a "-" knob must leave the samples equal for both probes, and another caption
// must bring a difference for at least one.
TEST_P (EngineTable, OnlyTheCaptionedKnobsChangeTheSound)
{
    const auto& captions = arcEngineTable[static_cast<size_t> (GetParam().id)].knobCaptions;
    for (int knob = 0; knob < 3; ++knob)
    {
        bool changed = false;
        // Neither probe equals a starting value of 0.3, 0.6 or 0.8, so the knob really moves. Once
        // the first probe shows a difference, the second runs no samples.
        for (const float probe : { 0.1f, 0.9f })
        {
            vnsp_context referenceContext, probedContext;
            const auto reference = GetParam().make (referenceContext);
            const auto probed = GetParam().make (probedContext);
            setKnobs (*reference, 0.3f, 0.6f, 0.8f);
            setKnobs (*probed, 0.3f, 0.6f, 0.8f);
            probed->setParameter (knob, probe);
            for (int n = 0; n < 3000 && ! changed; ++n)
                changed = ! sameSample (reference->process (burstSignal (n)), probed->process (burstSignal (n)));
        }
        EXPECT_EQ (changed, std::string (captions[static_cast<size_t> (knob)]) != "-")
            << "knob " << knob << " captioned " << captions[static_cast<size_t> (knob)];
    }
}

TEST_P (EngineTable, KnobNumbersOutsideZeroToTwoChangeNothing)
{
    for (const float knobValue : { 0.0f, 0.37f, 1.0f })
    {
        vnsp_context referenceContext, probedContext;
        const auto reference = GetParam().make (referenceContext);
        const auto probed = GetParam().make (probedContext);
        setKnobs (*reference, 0.3f, 0.6f, 0.8f);
        setKnobs (*probed, 0.3f, 0.6f, 0.8f);
        // The four numbers are set one after another on the same engine, so a failure shows that
        // one of them had an effect but not which.
        for (const int knob : { 3, -1, 4, 1000 })
            probed->setParameter (knob, knobValue);

        for (int n = 0; n < 3000; ++n)
        {
            const float expected = reference->process (testSignal (n));
            const float actual = probed->process (testSignal (n));
            ASSERT_TRUE (sameSample (expected, actual)) << "sample " << n << ": " << expected << " vs " << actual
                                                        << " after knob value " << knobValue;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (AllEngines, EngineTable, testing::ValuesIn (engineCases), caseName);
