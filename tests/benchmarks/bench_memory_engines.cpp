#include "benchmark_support.h"

#include "dsp/engines/arc_engine_table.h"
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

// Each engine as the processor builds it, with the given knobs, called through its base.
static void BM_MemoryEngine (benchmark::State& state, EngineType type, float k0, float k1, float k2)
{
    vnsp_context context;
    const auto engine = arcEngineTable[(size_t) type].build (context);
    setKnobs (*engine, k0, k1, k2);
    runThroughBase (state, *engine);
}
BENCHMARK_CAPTURE (BM_MemoryEngine, Degrade, engineDegrade, 0.5f, 0.5f, 0.3f);
BENCHMARK_CAPTURE (BM_MemoryEngine, RingMod, engineRingmod, 0.8f, 0.5f, 0.5f);
BENCHMARK_CAPTURE (BM_MemoryEngine, NoiseMultiply, engineXNoise, 0.8f, 0.5f, 0.5f);
BENCHMARK_CAPTURE (BM_MemoryEngine, Octaver, engineOctaver, 0.5f, 0.8f, 0.5f);
// THRESH 0.9 is a threshold of 0.162: records the peaks, plays back between.
BENCHMARK_CAPTURE (BM_MemoryEngine, Mirror, engineNerdRage, 0.9f, 0.7f, 0.9f);
