#include "benchmark_support.h"

#include "dsp/base/vnsp_context.h"
#include "dsp/filters/vnsp_filter_4php.h"
#include "dsp/filters/vnsp_filter_creakbox.h"
#include "dsp/filters/vnsp_filter_dc_blocker.h"
#include "dsp/filters/vnsp_filter_moog.h"
#include "dsp/filters/vnsp_filter_moog_bandpass.h"

// Each filter is called through an opaque base pointer, one virtual call per sample, as the processor does.
static void runFilter (benchmark::State& state, vnsp_filter& filter)
{
    filter.setResonanceNormalised (0.6f);
    filter.setFrequency (1200.0f);
    runThroughBase (state, filter);
}

static void BM_LadderLowPass (benchmark::State& state)
{
    vnsp_filter_vn_moog filter;
    runFilter (state, filter);
}
BENCHMARK (BM_LadderLowPass);

static void BM_Filterpod (benchmark::State& state)
{
    vnsp_context context;
    vnsp_filterpod filter (context);
    runFilter (state, filter);
}
BENCHMARK (BM_Filterpod);

static void BM_HighPassCascade (benchmark::State& state)
{
    vnsp_filter_4PHP filter;
    runFilter (state, filter);
}
BENCHMARK (BM_HighPassCascade);

static void BM_Creakbox (benchmark::State& state)
{
    vnsp_filter_creakbox filter;
    runFilter (state, filter);
}
BENCHMARK (BM_Creakbox);

static void BM_ResonantBandPass (benchmark::State& state)
{
    vnsp_filter_moog_bandpass_gain_comp filter;
    runFilter (state, filter);
}
BENCHMARK (BM_ResonantBandPass);

static void BM_Quenbrook914 (benchmark::State& state)
{
    CQuenbrook_filter_914 filter;
    runFilter (state, filter);
}
BENCHMARK (BM_Quenbrook914);

static void BM_DcBlocker (benchmark::State& state)
{
    vnsp_filter_dc_blocker filter;
    runFilter (state, filter);
}
BENCHMARK (BM_DcBlocker);
