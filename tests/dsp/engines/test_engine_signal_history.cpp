// The engines whose output depends on earlier input samples, after a sample that is not a finite
// number of sane size: clearing their signal history makes them what they were when built.

#include "dsp/engines/arc_degrade.h"
#include "dsp/engines/arc_engines_memoryless.h"
#include "dsp/engines/arc_mirror.h"
#include "dsp/engines/arc_octaver.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>

namespace
{
struct HistoryEngine
{
    const char* name;
    std::function<std::unique_ptr<arcDistortEngine>()> make;
    std::array<float, 3> knobs;
};

void PrintTo (const HistoryEngine& engine, std::ostream* out) { *out << engine.name; }

template <typename Engine>
std::unique_ptr<arcDistortEngine> makeEngine()
{
    return std::make_unique<Engine>();
}

// Knobs away from the defaults, so that clearing them along with the history would show.
const HistoryEngine historyEngines[] = {
    { "FUZZ", makeEngine<arcFuzz>, { 0.7f, 0.0f, 0.0f } },
    { "RECTIFY", makeEngine<arcRectify>, { 0.8f, 0.4f, 0.0f } },
    { "DEGRADE", makeEngine<arcDegrade>, { 0.6f, 0.5f, 0.3f } },
    { "OCTAVER", makeEngine<arcOctaver>, { 0.5f, 0.8f, 0.3f } },
    { "NERD RAGE", makeEngine<arcMirror>, { 0.3f, 0.9f, 0.8f } },
};

const float poisonValues[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity(), 3e38f };

std::unique_ptr<arcDistortEngine> build (const HistoryEngine& engine)
{
    auto built = engine.make();
    for (int knob = 0; knob < 3; ++knob)
        built->setParameter (knob, engine.knobs[(size_t) knob]);
    return built;
}

// A swelling and fading sine, so that NERD RAGE both records and plays back.
float signal (int n)
{
    const float swell = 0.5f + 0.5f * std::sin (0.002f * (float) n);
    return swell * std::sin (0.07f * (float) n);
}
} // namespace

class EngineSignalHistory : public ::testing::TestWithParam<std::tuple<HistoryEngine, float>>
{
};

TEST_P (EngineSignalHistory, ClearingAfterABadSampleGivesTheOutputOfANewEngine)
{
    const auto& [engine, poison] = GetParam();
    auto poisoned = build (engine);
    for (int n = 0; n < 3000; ++n)
        poisoned->process (n % 1000 == 500 ? poison : signal (n));
    poisoned->clearSignalHistory();

    auto fresh = build (engine);
    for (int n = 0; n < 12000; ++n)
    {
        const float expected = fresh->process (signal (n));
        const float actual = poisoned->process (signal (n));
        ASSERT_TRUE (std::isfinite (actual)) << "sample " << n;
        ASSERT_EQ (actual, expected) << "sample " << n;
    }
}

INSTANTIATE_TEST_SUITE_P (EnginesAndValues, EngineSignalHistory,
                          ::testing::Combine (::testing::ValuesIn (historyEngines), ::testing::ValuesIn (poisonValues)),
                          [] (const auto& info)
                          {
                              std::string name = std::get<0> (info.param).name;
                              for (auto& c : name)
                                  if (c == ' ')
                                      c = '_';
                              return name + "_" + std::to_string (info.index % std::size (poisonValues));
                          });
