/*
 * Times a smoother processing one sample per call, with its divisor and time set once beforehand.
 */
#include "benchmark_support.h"

#include "dsp/dynamics/vnsp_smoother.h"

static void BM_Smoother (benchmark::State& state)
{
    vnsp_smoother smoother;
    smoother.setControlRateDivisor (32);
    smoother.setTime (0.01f);
    runPerSample (state, [&] (float x) { return smoother.process (x); });
}
BENCHMARK (BM_Smoother);
