#include "benchmark_support.h"

#include "dsp/engines/arc_am.h"
#include "dsp/engines/arc_degrade.h"
#include "dsp/engines/arc_mirror.h"
#include "dsp/engines/arc_noise_multiply.h"
#include "dsp/engines/arc_octaver.h"
#include "dsp/engines/wavetable_oscillator.h"

namespace
{
void setKnobs (arcDistortEngine& engine, float k0, float k1, float k2)
{
    engine.setParameter (0, k0);
    engine.setParameter (1, k1);
    engine.setParameter (2, k2);
}
} // namespace

static void BM_WavetableOscillator (benchmark::State& state)
{
    vnsp_context context;
    OscillatorState oscillator;
    oscInit (oscillator, context);
    oscSetParameter (oscillator, oscFrequencyControl, 440.0f);
    runPerSample (state, [&] (float x) { return oscProcess (oscillator) * x; });
}
BENCHMARK (BM_WavetableOscillator);

static void BM_Degrade (benchmark::State& state)
{
    arcDegrade engine;
    setKnobs (engine, 0.5f, 0.5f, 0.3f);
    runThroughBase<arcDistortEngine> (state, engine);
}
BENCHMARK (BM_Degrade);

static void BM_RingMod (benchmark::State& state)
{
    vnsp_context context;
    arcAM engine (context);
    setKnobs (engine, 0.8f, 0.5f, 0.5f);
    runThroughBase<arcDistortEngine> (state, engine);
}
BENCHMARK (BM_RingMod);

static void BM_NoiseMultiply (benchmark::State& state)
{
    vnsp_context context;
    arcNoiseMultiply engine (context);
    setKnobs (engine, 0.8f, 0.5f, 0.5f);
    runThroughBase<arcDistortEngine> (state, engine);
}
BENCHMARK (BM_NoiseMultiply);

static void BM_Octaver (benchmark::State& state)
{
    arcOctaver engine;
    setKnobs (engine, 0.5f, 0.8f, 0.5f);
    runThroughBase<arcDistortEngine> (state, engine);
}
BENCHMARK (BM_Octaver);

static void BM_Mirror (benchmark::State& state)
{
    arcMirror engine;
    setKnobs (engine, 0.9f, 0.7f, 0.9f); // threshold 0.162: records the peaks, plays back between
    runThroughBase<arcDistortEngine> (state, engine);
}
BENCHMARK (BM_Mirror);
