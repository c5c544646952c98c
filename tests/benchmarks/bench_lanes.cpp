// The lane versions against the per-object classes they reproduce; "ns/sample" is per stereo sample.

#include "benchmark_support.h"

#include "dsp/vnsp_filter_crossover.h"
#include "dsp/vnsp_filter_crossover_stereo.h"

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
            sum += low + mid + high;
        }
        return sum;
    });
}
BENCHMARK (BM_CrossoverPairPerChannel);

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

// Blocks of 32, as the processor splits a control period without feedback.
static void BM_CrossoverPairLanesInBlocks (benchmark::State& state)
{
    vnsp_filter_crossover_stereo crossovers;
    crossovers.setLowFrequency (200.0f);
    crossovers.setHighFrequency (3000.0f);
    constexpr int block = 32;
    std::vector<float> input (4096), other (4096);
    for (size_t i = 0; i < input.size(); ++i)
    {
        input[i] = 0.8f * std::sin (0.05f * static_cast<float> (i)) + 0.1f * std::sin (1.3f * static_cast<float> (i));
        other[i] = -0.5f * input[i];
    }
    float bands[3][2][block];
    float* const low[2] = { bands[0][0], bands[0][1] };
    float* const mid[2] = { bands[1][0], bands[1][1] };
    float* const high[2] = { bands[2][0], bands[2][1] };
    float sink = 0.0f;
    for (auto _ : state)
    {
        for (size_t start = 0; start < input.size(); start += block)
        {
            crossovers.splitBlock (&input[start], &other[start], block, low, mid, high);
            for (int n = 0; n < block; ++n)
                sink += (low[0][n] + mid[0][n] + high[0][n]) + (low[1][n] + mid[1][n] + high[1][n]);
        }
        benchmark::DoNotOptimize (sink);
    }
    state.SetItemsProcessed (state.iterations() * static_cast<int64_t> (input.size()));
    state.counters["ns/sample"] = benchmark::Counter (static_cast<double> (state.iterations() * input.size()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK (BM_CrossoverPairLanesInBlocks);
