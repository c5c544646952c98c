// The lane versions against the per-object classes they reproduce; "ns/sample" is per stereo sample.

#include "benchmark_support.h"

#include "dsp/base/vnsp_context.h"
#include "dsp/filters/vnsp_filter_crossover.h"
#include "dsp/filters/vnsp_filter_crossover_stereo.h"
#include "dsp/filters/vnsp_filter_moog.h"
#include "dsp/filters/vnsp_filter_moog_pair.h"

#include <memory>
#include <type_traits>

// Per channel, the first crossover splits off the low band and the second divides the remainder
// into mid and high. That makes four split calls per stereo sample.
static void BM_CrossoverPairPerChannel (benchmark::State& state)
{
    vnsp_filter_crossover_lr_4 lowCrossover[2], highCrossover[2];
    for (int channel : { 0, 1 })
    {
        lowCrossover[channel].setFrequency (200.0f);
        highCrossover[channel].setFrequency (3000.0f);
    }
    runPerSample (state, [&] (float x) {
        const float inputs[2] = { x, -0.5f * x };
        float sum = 0.0f;
        for (int channel : { 0, 1 })
        {
            float upper = 0.0f, high = 0.0f;
            const float low = lowCrossover[channel].split (inputs[channel], &upper);
            const float mid = highCrossover[channel].split (upper, &high);
            // All three bands go into the result, so the compiler cannot drop the work for an
            // unused one.
            sum += low + mid + high;
        }
        return sum;
    });
}
BENCHMARK (BM_CrossoverPairPerChannel);

// Same frequencies and same inputs as the per-channel benchmark, but one split call delivers the
// three bands of both channels. The two figures can be compared directly.
static void BM_CrossoverPairLanes (benchmark::State& state)
{
    vnsp_filter_crossover_stereo crossovers;
    crossovers.setLowFrequency (200.0f);
    crossovers.setHighFrequency (3000.0f);
    runPerSample (state, [&] (float x) {
        vnsp_filter_crossover_stereo::Bands bands;
        crossovers.split (x, -0.5f * x, bands);
        float sum = 0.0f;
        for (int channel : { 0, 1 })
            sum += bands.low[channel] + bands.mid[channel] + bands.high[channel];
        return sum;
    });
}
BENCHMARK (BM_CrossoverPairLanes);

namespace
{
// Must divide the 4096 samples of benchmarkSignal evenly, here into 128 blocks; otherwise the last
// block would read past the end.
constexpr int block = 32;

// The same waveform that runPerSample uses, times scale. Scales of 1 and -0.5 give the left and
// right inputs of the per-sample benchmarks above.
std::vector<float> benchmarkSignal (float scale)
{
    std::vector<float> input (4096);
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = scale * (0.8f * std::sin (0.05f * static_cast<float> (i)) + 0.1f * std::sin (1.3f * static_cast<float> (i)));
    return input;
}

// perIteration counts stereo samples, so 4096 pairs count as 4096 and not 8192. A rate that is
// inverted is time per item: 4,096,000 samples in 0.04096 seconds show as 10 ns.
void countStereoSamples (benchmark::State& state, size_t perIteration)
{
    state.SetItemsProcessed (state.iterations() * static_cast<int64_t> (perIteration));
    state.counters["ns/sample"] = benchmark::Counter (static_cast<double> (state.iterations() * perIteration),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Two filters of a kind at 1200 Hz, resonance 0.6, as the processor's left and right filters.
template <typename Filter>
struct BenchmarkFilterPair
{
    // Declared before the filters, so it is destroyed after them.
    vnsp_context context;
    std::unique_ptr<Filter> filters[2];

    BenchmarkFilterPair()
    {
        for (auto& filter : filters)
        {
            // Filterpod is the one type built from the context here. Another filter without a
            // default constructor has to be added to this test before it compiles.
            if constexpr (std::is_same_v<Filter, vnsp_filterpod>)
                filter = std::make_unique<Filter> (context);
            else
                filter = std::make_unique<Filter>();
            filter->setResonanceNormalised (0.6f);
            filter->setFrequency (1200.0f);
        }
    }
};

// Right, then left, per sample through the base class, as the processor called its filters.
template <typename Filter>
void BM_FilterPairPerObject (benchmark::State& state)
{
    BenchmarkFilterPair<Filter> pair;
    vnsp_filter* right = pair.filters[1].get();
    vnsp_filter* left = pair.filters[0].get();
    // Hides where the pointers come from, so the compiler cannot resolve the virtual calls in
    // advance and inline them.
    benchmark::DoNotOptimize (right);
    benchmark::DoNotOptimize (left);
    const auto inLeft = benchmarkSignal (1.0f), inRight = benchmarkSignal (-0.5f);
    float sink = 0.0f;
    for (auto _ : state)
    {
        for (size_t n = 0; n < inLeft.size(); ++n)
            sink += right->process (inRight[n]) + left->process (inLeft[n]);
        benchmark::DoNotOptimize (sink);
    }
    countStereoSamples (state, inLeft.size());
}

// Both channels in lanes, the pair made anew for every control period.
template <typename Filter, typename Pair>
void BM_FilterPairLanes (benchmark::State& state)
{
    BenchmarkFilterPair<Filter> pair;
    const auto inLeft = benchmarkSignal (1.0f), inRight = benchmarkSignal (-0.5f);
    float out[2][block];
    float sink = 0.0f;
    for (auto _ : state)
    {
        for (size_t start = 0; start < inLeft.size(); start += block)
        {
            // Building the pair and calling store() both lie inside the timed loop, so their cost
            // is spread over the 32 samples and is part of the result.
            Pair lanes (*pair.filters[0], *pair.filters[1]);
            for (int n = 0; n < block; ++n)
                lanes.process (inLeft[start + (size_t) n], inRight[start + (size_t) n], out[0][n], out[1][n]);
            lanes.store();
            // Both outputs are summed so that neither channel's work can be removed as unused.
            for (int n = 0; n < block; ++n)
                sink += out[0][n] + out[1][n];
        }
        benchmark::DoNotOptimize (sink);
    }
    countStereoSamples (state, inLeft.size());
}
} // namespace

// Each per-object run is followed by the lane run for the same filter, so neighbouring results
// compare like with like.
BENCHMARK_TEMPLATE (BM_FilterPairPerObject, vnsp_filter_vn_moog);
BENCHMARK_TEMPLATE (BM_FilterPairLanes, vnsp_filter_vn_moog, vnsp_filter_vn_moog_pair);
BENCHMARK_TEMPLATE (BM_FilterPairPerObject, vnsp_filterpod);
BENCHMARK_TEMPLATE (BM_FilterPairLanes, vnsp_filterpod, vnsp_filterpod_pair);

// Blocks of 32, as the processor splits a control period without feedback.
static void BM_CrossoverPairLanesInBlocks (benchmark::State& state)
{
    vnsp_filter_crossover_stereo crossovers;
    crossovers.setLowFrequency (200.0f);
    crossovers.setHighFrequency (3000.0f);
    const auto input = benchmarkSignal (1.0f), other = benchmarkSignal (-0.5f);
    // Indexed by band, channel and sample. The pointer arrays below give splitBlock one
    // destination per channel for each band, and every block overwrites the same storage.
    float bands[3][2][block];
    float* const low[2] = { bands[0][0], bands[0][1] };
    float* const mid[2] = { bands[1][0], bands[1][1] };
    float* const high[2] = { bands[2][0], bands[2][1] };
    float sink = 0.0f;
    for (auto _ : state)
    {
        for (size_t start = 0; start < input.size(); start += block)
        {
            // The crossovers object lives outside the loops, so one set of filters processes all
            // the blocks in sequence.
            crossovers.splitBlock (&input[start], &other[start], block, low, mid, high);
            for (int n = 0; n < block; ++n)
                sink += (low[0][n] + mid[0][n] + high[0][n]) + (low[1][n] + mid[1][n] + high[1][n]);
        }
        benchmark::DoNotOptimize (sink);
    }
    countStereoSamples (state, input.size());
}
BENCHMARK (BM_CrossoverPairLanesInBlocks);
