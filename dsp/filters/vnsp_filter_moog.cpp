/*
 * Tunes and runs the ladder, alone or beside a biquad. The lone ladder retunes inside its setters,
 * while the FILTERPOD compares its controls with the values last applied in updateCoefficients and
 * retunes just the half that is out of date. Histories live apart from coefficients, so retuning
 * does not interrupt the sound.
 */
#include "dsp/filters/vnsp_filter_moog.h"

#include "dsp/base/vnsp_context.h"

void vnsp_ladder::tune (double newNormalisedCutoff, double resonance)
{
    normalisedCutoff = newNormalisedCutoff;
    // For example, 1000 Hz at a rate of 44100 gives a normalised cutoff of 0.04535 and a g of
    // 0.0526.
    g = normalisedCutoff * 1.16;
    oneMinusG = 1.0 - g;
    g4 = (g * g) * (g * g);
    // Has to come after g is set, because setFeedback reads it.
    setFeedback (resonance);
}

void vnsp_ladder::clear()
{
    for (int k = 0; k < 4; ++k)
    {
        stageInput[k] = 0.0;
        stageOutput[k] = 0.0;
    }
}

vnsp_filter_vn_moog::vnsp_filter_vn_moog()
{
    setFrequency (20.0f);
}

float vnsp_filter_vn_moog::process (float x)
{
    const double y = ladder.step (x, resonance, offset);
    offset = -offset;
    return static_cast<float> (y);
}

void vnsp_filter_vn_moog::setFrequency (float hz)
{
    if (! vnsp_changed (frequency, hz))
        return;
    frequency = hz;
    updateCoefficients();
}

void vnsp_filter_vn_moog::setResonance (float r)
{
    if (! vnsp_changed (resonanceControl, r))
        return;
    resonanceControl = r;
    // A normalised resonance of 1 arrives here as 10.5 and is stored as 4.2.
    resonance = r * 0.1f * 4.0f;
    // The resonance affects only the feedback term, so the other coefficients can stay.
    ladder.setFeedback (resonance);
}

void vnsp_filter_vn_moog::updateCoefficients()
{
    ladder.tune (2.0 * frequency * (1.0 / sampleRate), resonance);
}

// The frequency control starts where the ladder is tuned, so that the first frequency a caller sets
// in the audible range always retunes the ladder, the resonance terms and the biquad.
vnsp_filterpod::vnsp_filterpod (vnsp_context& ctx) : context (&ctx)
{
    frequency = ladderFrequency;
    tuneLadder();
    tuneBiquad();
}

void vnsp_filterpod::reset()
{
    ladder.clear();
    x1 = x2 = y1 = y2 = 0.0f;
}

void vnsp_filterpod::setSampleRate (float rate)
{
    // The rate moves first because both tuning methods read its inverse from the context. They are
    // then called without a change test, since updateCoefficients compares frequencies and would
    // miss a change of rate alone.
    context->setGlobalSampleRate (rate);
    applyResonance();
    ladderFrequency = frequency;
    tuneLadder();
    biquad.frequency = frequency;
    tuneBiquad();
}

float vnsp_filterpod::process (float x)
{
    const float biquadOut = biquadStep (x);
    const double ladderOut = ladder.step (x, ladderResonance, context->ladderOffset);
    context->ladderOffset = -context->ladderOffset;
    return (static_cast<float> (ladderOut) + biquadOut) * 0.707f;
}

void vnsp_filterpod::updateCoefficients()
{
    // When resonance and frequency change together, this tunes the biquad at its old frequency,
    // and the frequency test below tunes it again with the final pair.
    applyResonance();
    if (vnsp_changed (ladderFrequency, frequency))
    {
        ladderFrequency = frequency;
        tuneLadder();
    }
    if (vnsp_changed (biquad.frequency, frequency))
    {
        biquad.frequency = frequency;
        tuneBiquad();
    }
}

// Ladder resonance runs 0.2 to 3.88 and biquad Q 0.5 to 20.5 over a resonance of 0 to 1.
void vnsp_filterpod::applyResonance()
{
    const float control = 9.2f * resonance + 0.5f;
    if (vnsp_changed (ladderResonanceControl, control))
    {
        ladderResonanceControl = control;
        ladderResonance = control * 0.1 * 4.0;
        ladder.setFeedback (ladderResonance);
    }
    const float q = 20.0f * resonance + 0.5f;
    if (vnsp_changed (biquad.q, q))
    {
        biquad.alphaForm = vnsp_cookbook_biquad::alphaFromQ;
        biquad.q = q;
        tuneBiquad();
    }
}

void vnsp_filterpod::tuneLadder()
{
    ladder.tune (2.0 * ladderFrequency * static_cast<double> (context->globalSampleRateInverse), ladderResonance);
}

void vnsp_filterpod::tuneBiquad()
{
    biquad.recompute (context->globalSampleRateInverse);
    // biquadStep reads only the scaled copy, so a recompute has no audible effect until these
    // products are refreshed.
    const float k = biquad.inverseA0;
    scaled = { k * biquad.b0, k * biquad.b1, k * biquad.b2, k * biquad.a1, k * biquad.a2 };
}
