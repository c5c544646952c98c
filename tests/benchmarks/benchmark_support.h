#pragma once

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

// Runs a per-sample callable over a fixed noisy sine and reports the cost per sample.
template <typename Process>
void runPerSample (benchmark::State& state, Process&& process)
{
    std::vector<float> input (4096);
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = 0.8f * std::sin (0.05f * static_cast<float> (i)) + 0.1f * std::sin (1.3f * static_cast<float> (i));
    float sink = 0.0f;
    for (auto _ : state)
    {
        for (float x : input)
            sink += process (x);
        benchmark::DoNotOptimize (sink);
    }
    state.SetItemsProcessed (state.iterations() * static_cast<int64_t> (input.size()));
    state.counters["ns/sample"] = benchmark::Counter (static_cast<double> (state.iterations() * input.size()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A block's process called through an opaque base pointer: one virtual call per sample, as the
// processor calls its filters and engines.
template <typename Block>
void runThroughBase (benchmark::State& state, Block& block)
{
    Block* base = &block;
    benchmark::DoNotOptimize (base);
    runPerSample (state, [&] (float x) { return base->process (x); });
}
