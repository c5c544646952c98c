/*
 * Each sample advances the shared noise state, band-passes the new value and lets it vary the
 * input's gain around 1.
 */
#include "dsp/engines/arc_noise_multiply.h"

#include "dsp/engines/arc_knob_curve.h"

#include <cstdint>

arcNoiseMultiply::arcNoiseMultiply (vnsp_context& context) : context (&context) {}

void arcNoiseMultiply::setParameter (int knob, float value)
{
    switch (knob)
    {
        case 0: amount = arcSquareLawKnob (value); break;
        case 1: bandPass.setFrequency (3000.0f * value + 50.0f); break;
        case 2: bandPass.setResonanceNormalised (value); break;
        default: break;
    }
}

// Multiplicative congruential step with 32-bit two's-complement wrap-around, scaled to [-1, 1).
float arcNoiseMultiply::nextNoise()
{
    // Unsigned arithmetic wraps by definition, where signed overflow would be undefined. A state
    // of 0 would stay 0.
    const uint32_t product = static_cast<uint32_t> (context->noiseState) * 16807u;
    context->noiseState = static_cast<int32_t> (product);
    return static_cast<float> (context->noiseState) * 4.656613e-10f;
}

float arcNoiseMultiply::process (float x)
{
    const float b = bandPass.process (nextNoise());
    // At amount 0 the gain is 1, yet the shared noise state has still moved on.
    return (b * amount + 1.0f) * x;
}
