/*
 * Measures the cost per sample of the resonant filters at one shared setting. Each registration
 * passes a builder as a plain function pointer; the benchmark builds the filter, sets resonance
 * and frequency, and hands it to the timing loop, so construction is not timed.
 */
#include "benchmark_support.h"

#include "dsp/base/vnsp_context.h"
#include "dsp/filters/vnsp_filter_4php.h"
#include "dsp/filters/vnsp_filter_creakbox.h"
#include "dsp/filters/vnsp_filter_dc_blocker.h"
#include "dsp/filters/vnsp_filter_moog.h"
#include "dsp/filters/vnsp_filter_moog_bandpass.h"

#include <memory>
#include <type_traits>

namespace
{
using FilterBuilder = std::unique_ptr<vnsp_filter> (*) (vnsp_context&);

template <typename Filter>
std::unique_ptr<vnsp_filter> buildFilter (vnsp_context& context)
{
    // Decided at compile time: the branch not taken is never instantiated, so filters without a
    // context constructor still compile.
    if constexpr (std::is_constructible_v<Filter, vnsp_context&>)
        return std::make_unique<Filter> (context);
    else
        return std::make_unique<Filter>();
}
} // namespace

// Each filter is called through an opaque base pointer, one virtual call per sample, as the processor does.
static void BM_ResonantFilter (benchmark::State& state, FilterBuilder build)
{
    // Declared before the filter so that it is destroyed after it.
    vnsp_context context;
    const auto filter = build (context);
    filter->setResonanceNormalised (0.6f);
    filter->setFrequency (1200.0f);
    runThroughBase (state, *filter);
}
BENCHMARK_CAPTURE (BM_ResonantFilter, LadderLowPass, buildFilter<vnsp_filter_vn_moog>);
BENCHMARK_CAPTURE (BM_ResonantFilter, Filterpod, buildFilter<vnsp_filterpod>);
BENCHMARK_CAPTURE (BM_ResonantFilter, HighPassCascade, buildFilter<vnsp_filter_4PHP>);
BENCHMARK_CAPTURE (BM_ResonantFilter, Creakbox, buildFilter<vnsp_filter_creakbox>);
BENCHMARK_CAPTURE (BM_ResonantFilter, ResonantBandPass, buildFilter<vnsp_filter_moog_bandpass_gain_comp>);
BENCHMARK_CAPTURE (BM_ResonantFilter, Quenbrook914, buildFilter<CQuenbrook_filter_914>);
BENCHMARK_CAPTURE (BM_ResonantFilter, DcBlocker, buildFilter<vnsp_filter_dc_blocker>);
