#pragma once

#include "dsp/base/vnsp_block.h"

#include <array>

// T[i] = sin(sin(sin(sin(i / 64 * H) * H) * H) * H) with H = pi / 2, for i = 0 to 64. Built on first use.
const std::array<double, 65>& creakboxWarpTable();

// One sample of the three-pole chain, y and s being its state and warp the data of
// creakboxWarpTable. The normalised cutoff is clamped to [0.01, 0.7] (NaN to 0.01) and the
// resonance to [0, 1]; the feedback's frequency term divides cutoffHz by a fixed 44100.
double creakboxStep (double& y, double& s, const double* warp, double normalisedCutoff, double resonance, double x,
                     double cutoffHz);
// The feedback amount k of that step.
double creakboxFeedback (const double* warp, double normalisedCutoff, double resonance, double cutoffHz);

// Resonant low-pass whose feedback mixes the resonance (0..1) with a cutoff-dependent warp term.
// The feedback is recomputed every sample, so frequency and resonance changes need no update step.
// A new sample rate reaches the normalised cutoff at the next setFrequency call.
class vnsp_filter_creakbox : public vnsp_filter
{
public:
    vnsp_filter_creakbox();

    void reset() override;
    float process (float x) override;
    // Refreshes the normalised cutoff on every call, also when the frequency is unchanged.
    void setFrequency (float hz) override;

    float getNormalisedCutoff() const { return normalisedCutoff; }
    // The feedback amount k that the next sample will use.
    double getFeedback() const { return creakboxFeedback (warp, normalisedCutoff, resonance, frequency); }

private:
    const double* warp;
    double y = 0.0;
    double s = 0.0;
    float normalisedCutoff;
    static constexpr float inputOffset = 1e-12f;
};
