#pragma once

#include "dsp/base/vnsp_block.h"

// Second-order building blocks that take their coefficients from their owner.

// Direct-form-I biquad, y = b0 x + b1 x1 + b2 x2 - a1 y1 - a2 y2, with double-precision
// coefficients and arithmetic and single-precision histories. Starts as a pass-through.
class vnsp_filter_biquad_double : public vnsp_filter
{
public:
    void reset() override;
    float process (float x) override;
    void setCoefficients (double newB0, double newB1, double newB2, double newA1, double newA2);

private:
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    float y1 = 0.0f, y2 = 0.0f, x1 = 0.0f, x2 = 0.0f;
};

// Second-order all-pass tuned by p = exp(-pi F / fs): its gain is 1 at every frequency and F
// shapes its phase.
class vnsp_filter_exponential_section : public vnsp_filter
{
public:
    vnsp_filter_exponential_section();

    void reset() override;
    float process (float x) override;
    void updateCoefficients() override;

    float getPole() const { return pole; }

private:
    float pole = 0.0f;
    float c = 0.0f;
    float s1 = 0.0f, s2 = 0.0f;
};

// Section in a state-space form: s1' = c1 s1 + c2 s2 + c5 x, y = c4 s1 + c3 s1' + s2, which is
// H(z) = c5 (c3 + c4 z^-1 + z^-2) / (1 - c1 z^-1 - c2 z^-2). Starts silent (all coefficients 0).
class vnsp_filter_second_order_section : public vnsp_filter
{
public:
    void reset() override;
    float process (float x) override;
    void setCoefficients (float newC1, float newC2, float newC3, float newC4, float newC5);

private:
    float c1 = 0.0f, c2 = 0.0f, c3 = 0.0f, c4 = 0.0f, c5 = 0.0f;
    float s1 = 0.0f, s2 = 0.0f;
};

// Pole pair of a two-pole resonator at F: radius exp(-pi F / (fs R)), angle 2 pi F / fs, so the
// ringing decays by exp(-pi / R) per cycle. The recursion is y = x + a1 y1 - a2 y2.
class vnsp_filter_resonator : public vnsp_filter
{
public:
    vnsp_filter_resonator();

    void updateCoefficients() override;

    float getA1() const { return a1; }
    float getA2() const { return a2; }

private:
    float a1 = 0.0f;
    float a2 = 0.0f;
};
