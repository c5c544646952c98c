/*
 * Measures the cost per sample of further filters and of a single crossover split. Filters run
 * through their common base with only the resonance set, leaving the frequency as constructed. The
 * crossover has its own benchmark because a split returns two bands, which are added so that both
 * count as used.
 */
#include "benchmark_support.h"

#include "dsp/filters/vnsp_filter_crossover.h"
#include "dsp/filters/vnsp_filter_ms20.h"
#include "dsp/filters/vnsp_filter_rbj.h"

// Each filter is called through an opaque base pointer, as the processor's filter bank does.
template <typename Filter>
static void BM_Filter (benchmark::State& state)
{
    Filter filter;
    filter.setResonanceNormalised (0.5f);
    runThroughBase<vnsp_filter> (state, filter);
}
BENCHMARK_TEMPLATE (BM_Filter, vnsp_filter_rbj_low_pass);
BENCHMARK_TEMPLATE (BM_Filter, vnsp_filter_rbj_high_pass);
BENCHMARK_TEMPLATE (BM_Filter, vnsp_filter_rbj_notch);
BENCHMARK_TEMPLATE (BM_Filter, vnsp_filter_rbj_band_pass);
BENCHMARK_TEMPLATE (BM_Filter, vnsp_filter_rbj_band_pass_gain_comp);
BENCHMARK_TEMPLATE (BM_Filter, CQuenbrook_filter_4PBPF);
BENCHMARK_TEMPLATE (BM_Filter, vnsp_filter_ms20_lp);
BENCHMARK_TEMPLATE (BM_Filter, vnsp_filter_ms20_hp);
BENCHMARK_TEMPLATE (BM_Filter, CBasicBPF);

static void BM_CrossoverSplit (benchmark::State& state)
{
    vnsp_filter_crossover_lr_4 crossover;
    vnsp_filter_crossover_lr_4* split = &crossover;
    // Makes the pointer opaque, so the compiler cannot assume which object the calls work on.
    benchmark::DoNotOptimize (split);
    float high = 0.0f;
    runPerSample (state, [&] (float x) {
        const float low = split->split (x, &high);
        return low + high;
    });
}
BENCHMARK (BM_CrossoverSplit);
