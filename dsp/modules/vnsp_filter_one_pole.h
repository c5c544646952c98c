#pragma once

#include "dsp/base/vnsp_block.h"

#include <cstdint>

// Coefficient routines of first-order sections. None of these classes runs a signal itself: they
// compute the coefficients that a one-pole step would use.

// Prewarped one-pole: coefficient (g - 1) / (g + 1) with g = tan(pi F / fs), the coefficient of a
// first-order all-pass whose phase passes -90 degrees at F.
class vnsp_filter_prewarped_one_pole : public vnsp_filter
{
public:
    vnsp_filter_prewarped_one_pole();

    // Stores the rate fields and pi / rate, then recomputes; the state is not touched.
    void setSampleRate (float rate) override;
    void updateCoefficients() override;
    // A second control beside the frequency; a changed value recomputes.
    void setSecondControl (float value);

    float getSecondControl() const { return secondControl; }
    float getCoefficient() const { return coefficient; }

private:
    float secondControl = 0.0f;
    float piOverRate;
    float coefficient = 0.0f;
};

// One-pole low-pass from the bilinear transform, prewarped so that it is 3 dB down at F:
// y = b0 x + b1 x1 - a1 y1.
class vnsp_filter_bilinear_one_pole : public vnsp_filter
{
public:
    vnsp_filter_bilinear_one_pole();

    void updateCoefficients() override { computeLowPass(); }
    // On: pass-through coefficients; off: the low-pass again.
    void setBypass (bool on) override;

    void computeLowPass();
    // Recomputes the pole alone and leaves b0 and b1 as they are.
    void computePole();

    bool isBypassed() const { return bypassed != 0; }
    double getB0() const { return b0; }
    double getB1() const { return b1; }
    double getA1() const { return a1; }
    double getCornerRadians() const { return cornerRadians; }
    double getWarpFactor() const { return warpFactor; }

private:
    void prewarp();

    uint8_t bypassed = 0;
    double b0 = 1.0;
    double b1 = 0.0;
    double a1 = 0.0;
    double cornerRadians = 0.0; // 2 pi F
    double warpFactor = 0.0;    // 2 pi F / tan(pi F / fs)
};

// One-pole shelf from matched exponentials: a pole at one corner and a zero at the other, a ratio
// A = 10^(gain / 20) apart with F the lower corner, and unity gain at 0 Hz. The full form gives
// the terms of y = term0 y1 + term1 x + term2 x1, which shelves the highs by about A. The two
// inverse forms place the corners as the full form does for the negated gain and store only the
// exponentials: e1 and e2 (term0 and term1), or e2 alone (term1).
class vnsp_filter_one_pole_shelf : public vnsp_filter
{
public:
    vnsp_filter_one_pole_shelf();

    void updateCoefficients() override { computeShelf(); }
    // A changed gain (dB) recomputes the full form.
    void setGain (float dB);

    void computeShelf();
    void computeInverseCorners();
    void computeInverseZero();

    float getTerm (int i) const { return terms[i]; }
    float getGain() const { return gainDb; }
    float getCorner1() const { return corner1; }
    float getCorner2() const { return corner2; }

private:
    void placeCorners (bool poleAbove);
    float exponentialFor (float cornerHz) const;

    float terms[3] {};
    float gainDb = 0.0f;
    float corner1 = 0.0f;
    float corner2 = 0.0f;
};
