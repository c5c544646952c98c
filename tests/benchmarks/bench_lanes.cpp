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
