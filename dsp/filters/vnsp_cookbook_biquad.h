#pragma once

// The coefficient half of a general biquad: the nine responses of the Audio EQ Cookbook,
// kept un-normalised (a0 is stored beside its reciprocal).
struct vnsp_cookbook_biquad
{
    enum Response
    {
        lowPass = 0,
        highPass,
        bandPassConstantSkirt,
        notch,
        peaking,
        allPass,
        bandPassZeroDbPeak,
        lowShelf,
        highShelf
    };

    enum AlphaForm
    {
        alphaFromBandwidth = 0,
        alphaFromQ = 1
    };

    float frequency = 1000.0f;
    float bandwidth = 0.0f; // octaves
    float q = 1.0f;
    int responseType = lowPass;
    float gainA = 1.0f;
    float w0 = 0.0f, sinW0 = 0.0f, cosW0 = 1.0f, alpha = 0.0f;
    float beta = 0.0f; // 2 sqrt(A) alpha, the shelves only
    float a0 = 1.0f, a1 = 0.0f, a2 = 0.0f, b0 = 1.0f, b1 = 0.0f, b2 = 0.0f;
    float inverseA0 = 1.0f;
    int alphaForm = alphaFromQ;

    // Recomputes w0, alpha and the coefficients at the stored frequency. An alpha form other than
    // the two above keeps alpha; a response outside 0..8 keeps the coefficients.
    void recompute (float sampleRateInverse);
    // The coefficients of the stored response from cos w0, sin w0, alpha and A as they stand.
    void computeResponse();

private:
    void computeAlpha();
};
