/*
 * Checks the octaver as a sum of three parts: the dry input, its absolute value as the octave up,
 * and every other positive half-wave as the octave below. The sum then goes through a DC blocker.
 * The tests write down the sum they expect and send it through a blocker of their own, so the
 * comparison can be exact. A flip-flop, turned by sign changes, decides which half-waves pass.
 */
#include "dsp/engines/arc_octaver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace
{
constexpr int dryKnob = 0;
constexpr int halfKnob = 1;
constexpr int upKnob = 2;

struct Levels
{
    float dry, half, up;
};

struct Octaver : arcOctaver
{
    explicit Octaver (Levels knobs)
    {
        setParameter (dryKnob, knobs.dry);
        setParameter (halfKnob, knobs.half);
        setParameter (upKnob, knobs.up);
    }
};

// Runs the engine over input and checks it against the mix the test expects, taken through
// a DC blocker of its own.
void expectBlockedMix (Octaver& engine, const std::vector<float>& input, const std::vector<float>& mix)
{
    // Starts fresh, so the engine passed in must not have processed anything yet, or the two
    // blocker states would differ.
    vnsp_filter_dc_blocker blocker;
    for (size_t n = 0; n < input.size(); ++n)
        ASSERT_EQ (engine.process (input[n]), blocker.process (mix[n])) << n;
}

// A 64-sample sine after a leading exact 0; positive half-wave k covers samples 64k + 1 to 64k + 32.
std::vector<float> risingSine (int cycles)
{
    std::vector<float> x { 0.0f };
    // The quarter-sample offset keeps the sine off exact zeros, giving 32 positive and then 32
    // negative samples per cycle.
    for (int n = 0; n < 64 * cycles; ++n)
        x.push_back (static_cast<float> (0.8 * std::sin (6.283185307179586 * (n + 0.25) / 64.0)));
    return x;
}
} // namespace

TEST (Octaver, SubOctavePassesEveryOtherPositiveHalfWave)
{
    // "1/2" at 1 passes the half-waves whole; at 0.5 the square-law curve gives 0.75.
    const std::pair<float, float> knobAndLevel[] = { { 1.0f, 1.0f }, { 0.5f, 0.75f } };
    for (const auto& [knob, level] : knobAndLevel)
    {
        const std::vector<float> x = risingSine (6);
        std::vector<float> expected (x.size(), 0.0f);
        for (size_t n = 1; n < x.size(); ++n)
        {
            const size_t cycle = (n - 1) / 64;
            const bool positive = (n - 1) % 64 < 32;
            ASSERT_EQ (positive, x[n] > 0.0f) << n;
            // The flip-flop starts on, and the rise from the leading 0 does not turn it, so cycle
            // 0 passes, cycle 1 is muted, and so on.
            if (positive && cycle % 2 == 0)
                expected[n] = x[n] * level;
        }
        Octaver engine ({ 0.0f, knob, 0.0f });
        expectBlockedMix (engine, x, expected);
    }
}

TEST (Octaver, FlipFlopTurnsOnlyOnStrictlyNegativeToStrictlyPositive)
{
    const std::vector<float> x { 0.5f, 0.0f, 0.5f, -0.5f, 0.5f, -0.5f, 0.0f, 0.5f, -0.5f, 0.5f };
    // The rise at index 4 turns it off. Passing through 0 at index 6 prevents a turn at index 7,
    // and the direct rise at index 9 turns it on again.
    const std::vector<float> expected { 0.5f, 0.0f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f };
    Octaver engine ({ 0.0f, 1.0f, 0.0f });
    expectBlockedMix (engine, x, expected);
}

TEST (Octaver, DryAndOctaveUpLevels)
{
    const std::vector<float> x = risingSine (3);
    std::vector<float> rectified, dry, mixed;
    for (size_t n = 0; n < x.size(); ++n)
    {
        rectified.push_back (std::fabs (x[n]));
        dry.push_back (x[n]);
        // With equal levels the negative half-waves cancel and the positive ones become 1.5 times
        // the input.
        mixed.push_back (std::fabs (x[n]) * 0.75f + x[n] * 0.75f);
    }
    Octaver upOnly ({ 0.0f, 0.0f, 1.0f });
    expectBlockedMix (upOnly, x, rectified);
    Octaver dryOnly ({ 1.0f, 0.0f, 0.0f });
    expectBlockedMix (dryOnly, x, dry);
    Octaver halfKnobs ({ 0.5f, 0.0f, 0.5f }); // the square-law curve gives 0.75
    expectBlockedMix (halfKnobs, x, mixed);
}

TEST (Octaver, AllLevelsAtZeroAreSilent)
{
    Octaver engine ({ 0.0f, 0.0f, 0.0f });
    for (float x : risingSine (2))
        ASSERT_EQ (engine.process (x), 0.0f);
}
