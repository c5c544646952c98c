/*
 * Turns frequency, width and gain into biquad coefficients in a fixed chain: w0, its sine and
 * cosine, alpha, the response, then 1 / a0. Each stage reads what earlier ones stored in the
 * struct, so the order matters. The coefficients are not divided by a0, which leaves applying
 * inverseA0 to their user. computeResponse run alone does not refresh inverseA0.
 */
#include "dsp/filters/vnsp_cookbook_biquad.h"

#include <cmath>

void vnsp_cookbook_biquad::recompute (float sampleRateInverse)
{
    // At a quarter of the sample rate w0 is pi / 2, so sinW0 is 1 and cosW0 about 0.
    w0 = static_cast<float> (frequency * 6.283185307179586 * sampleRateInverse);
    sinW0 = static_cast<float> (std::sin (static_cast<double> (w0)));
    cosW0 = static_cast<float> (std::cos (static_cast<double> (w0)));
    computeAlpha();
    computeResponse();
    inverseA0 = 1.0f / a0;
}

void vnsp_cookbook_biquad::computeAlpha()
{
    if (alphaForm == alphaFromQ)
    {
        // q must not be 0. With sinW0 = 1 and q = 1, alpha is 0.5.
        alpha = sinW0 / (2.0f * q);
    }
    else if (alphaForm == alphaFromBandwidth)
    {
        const double s = sinW0;
        // s must not be 0, as w0 / s would be 0 / 0 at frequency 0. A bandwidth of 0 gives alpha
        // 0.
        alpha = static_cast<float> (s * std::sinh (std::log (2.0) / 2.0 * bandwidth * w0 / s));
    }
}

void vnsp_cookbook_biquad::computeResponse()
{
    const float A = gainA;
    switch (responseType)
    {
        case lowPass:
            // With cosW0 = 0 and alpha = 0.5, b is 0.5, 1, 0.5 and a is 1.5, 0, 0.5; both sum to
            // 2, so the gain at DC is 1.
            b0 = (1.0f - cosW0) / 2.0f;
            b1 = 1.0f - cosW0;
            b2 = (1.0f - cosW0) / 2.0f;
            a0 = 1.0f + alpha;
            a1 = -2.0f * cosW0;
            a2 = 1.0f - alpha;
            break;
        case highPass:
            b0 = (1.0f + cosW0) / 2.0f;
            b1 = -(1.0f + cosW0);
            b2 = (1.0f + cosW0) / 2.0f;
            a0 = 1.0f + alpha;
            a1 = -2.0f * cosW0;
            a2 = 1.0f - alpha;
            break;
        case bandPassConstantSkirt:
            // With alpha taken from q, the peak gain b0 / alpha equals q.
            b0 = sinW0 / 2.0f;
            b1 = 0.0f;
            b2 = -sinW0 / 2.0f;
            a0 = 1.0f + alpha;
            a1 = -2.0f * cosW0;
            a2 = 1.0f - alpha;
            break;
        case notch:
            b0 = 1.0f;
            b1 = -2.0f * cosW0;
            b2 = 1.0f;
            a0 = 1.0f + alpha;
            a1 = -2.0f * cosW0;
            a2 = 1.0f - alpha;
            break;
        case peaking:
            // At A = 1 the b and a sets are equal and the signal passes unchanged; A must not be
            // 0.
            b0 = 1.0f + alpha * A;
            b1 = -2.0f * cosW0;
            b2 = 1.0f - alpha * A;
            a0 = 1.0f + alpha / A;
            a1 = -2.0f * cosW0;
            a2 = 1.0f - alpha / A;
            break;
        case allPass:
            // The b set is the a set in reverse order, which keeps the level and alters only the
            // phase.
            b0 = 1.0f - alpha;
            b1 = -2.0f * cosW0;
            b2 = 1.0f + alpha;
            a0 = 1.0f + alpha;
            a1 = -2.0f * cosW0;
            a2 = 1.0f - alpha;
            break;
        case bandPassZeroDbPeak:
            b0 = alpha;
            b1 = 0.0f;
            b2 = -alpha;
            a0 = 1.0f + alpha;
            a1 = -2.0f * cosW0;
            a2 = 1.0f - alpha;
            break;
        case lowShelf:
            // A must not be negative because of the root. The gain at DC comes to A squared, and A
            // = 1 is flat.
            beta = 2.0f * std::sqrt (A) * alpha;
            b0 = A * ((A + 1.0f) - (A - 1.0f) * cosW0 + beta);
            b1 = 2.0f * A * ((A - 1.0f) - (A + 1.0f) * cosW0);
            b2 = A * ((A + 1.0f) - (A - 1.0f) * cosW0 - beta);
            a0 = (A + 1.0f) + (A - 1.0f) * cosW0 + beta;
            a1 = -2.0f * ((A - 1.0f) + (A + 1.0f) * cosW0);
            a2 = (A + 1.0f) + (A - 1.0f) * cosW0 - beta;
            break;
        case highShelf:
            // Mirrors the low shelf: cosW0 changes sign throughout, and so do b1 and a1 as a
            // whole.
            beta = 2.0f * std::sqrt (A) * alpha;
            b0 = A * ((A + 1.0f) + (A - 1.0f) * cosW0 + beta);
            b1 = -2.0f * A * ((A - 1.0f) + (A + 1.0f) * cosW0);
            b2 = A * ((A + 1.0f) + (A - 1.0f) * cosW0 - beta);
            a0 = (A + 1.0f) - (A - 1.0f) * cosW0 + beta;
            a1 = 2.0f * ((A - 1.0f) - (A + 1.0f) * cosW0);
            a2 = (A + 1.0f) - (A - 1.0f) * cosW0 - beta;
            break;
        default:
            break;
    }
}
