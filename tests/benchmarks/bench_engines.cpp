#include "benchmark_support.h"

#include "dsp/engines/arc_engines_memoryless.h"
#include "dsp/dynamics/vnsp_compressor.h"

// Each engine with its knobs at mid travel, one virtual call per sample as the signal chain makes it.
template <typename Engine>
static void BM_Engine (benchmark::State& state)
{
    Engine engine;
    for (int knob = 0; knob < 3; ++knob)
        engine.setParameter (knob, 0.5f);
    runThroughBase<arcDistortEngine> (state, engine);
}
BENCHMARK_TEMPLATE (BM_Engine, arcBypass);
BENCHMARK_TEMPLATE (BM_Engine, arcFuzz);
BENCHMARK_TEMPLATE (BM_Engine, arcSaturate);
BENCHMARK_TEMPLATE (BM_Engine, arcDistort);
BENCHMARK_TEMPLATE (BM_Engine, arcClip);
BENCHMARK_TEMPLATE (BM_Engine, arcSineWarp);
BENCHMARK_TEMPLATE (BM_Engine, arcWavy);
BENCHMARK_TEMPLATE (BM_Engine, arcRectify);
BENCHMARK_TEMPLATE (BM_Engine, arcTubeclip);

// The processor's settings with KOMPRESSOR at 0.5; the stereo path is the one the chain runs.
static void BM_CompressorStereo (benchmark::State& state)
{
    vnsp_compressor compressor;
    compressor.setRatio (1000.0f);
    compressor.setAttack (0.0005f);
    compressor.setRelease (0.05f);
    compressor.setInputGain (5.0f);
    compressor.setThreshold (-15.0f);
    compressor.setOutputGain (9.0f);
    runPerSample (state, [&] (float x) {
        float left = 0.0f, right = 0.0f;
        compressor.processStereo (x, -0.5f * x, &left, &right);
        return left + right;
    });
}
BENCHMARK (BM_CompressorStereo);

static void BM_CompressorMono (benchmark::State& state)
{
    vnsp_compressor compressor;
    compressor.setRatio (1000.0f);
    compressor.setAttack (0.0005f);
    compressor.setRelease (0.05f);
    compressor.setThreshold (-15.0f);
    runPerSample (state, [&] (float x) { return compressor.process (x); });
}
BENCHMARK (BM_CompressorMono);
