#pragma once

#include "dsp/filters/vnsp_filter_rbj.h"

// Biquads of the vnsp_filter_rbj kind whose coefficients come from the cookbook computation of
// vnsp_cookbook_biquad: a response chosen by number, and the shelves.
class vnsp_filter_rbj_cookbook : public vnsp_filter_rbj
{
protected:
    // The response's coefficients for the stored angle, the given alpha and A, divided by a0.
    void computeResponse (int response, float alphaValue, float a);
};

// Response by number: 0 low-pass, 1 high-pass, 2 band-pass with a 0 dB peak, with the alpha of
// vnsp_filter_rbj (so the same filters as the response classes); any other type keeps the
// coefficients it had.
class vnsp_filter_rbj_multi_mode : public vnsp_filter_rbj_cookbook
{
public:
    vnsp_filter_rbj_multi_mode() { updateCoefficients(); }

    void updateCoefficients() override;
    // A changed type clears the histories and recomputes.
    void setType (int newType);
    int getType() const { return type; }

private:
    int type = 0;
};

// Cookbook shelves with gain (dB) and shelf slope S: A = 10^(gain / 40) and
// 2 sqrt(A) alpha = sqrt((A^2 + 1) / S - (A - 1)^2) sin w0. The gain at the corner is A (half the
// shelf's dB); S = 1 is the steepest slope without overshoot.
class vnsp_filter_rbj_shelf : public vnsp_filter_rbj_cookbook
{
public:
    // Changed values recompute.
    void setGain (float dB);
    void setSlope (float slope);

    float getGain() const { return gainDb; }
    float getSlope() const { return shelfSlope; }

protected:
    // The common step, then the response's coefficients.
    void computeShelf (int response);

private:
    float gainDb = 0.0f;
    float shelfSlope = 1.0f;
    float a = 1.0f;
    float beta = 1.4142135f;
};

class vnsp_filter_rbj_low_shelf : public vnsp_filter_rbj_shelf
{
public:
    vnsp_filter_rbj_low_shelf() { updateCoefficients(); }
    void updateCoefficients() override;
};

class vnsp_filter_rbj_high_shelf : public vnsp_filter_rbj_shelf
{
public:
    vnsp_filter_rbj_high_shelf() { updateCoefficients(); }
    void updateCoefficients() override;
};
