#pragma once

// Root of every signal-processing object: one float sample in, one out, per virtual call.
class vnsp_block
{
public:
    vnsp_block() = default;
    virtual ~vnsp_block() = default;

    virtual void reset() {}
    virtual void setSampleRate (float rate);
    virtual void reserved() {}
    virtual float process (float x) { return x; }
    // Runs process over a buffer; in and out may be the same buffer.
    virtual void processBlock (const float* in, float* out, int count) final;
    virtual void setBypass (bool) {}

    float getSampleRate() const { return sampleRate; }
    float getSamplePeriod() const { return samplePeriod; }
    float getSamplesPerMillisecond() const { return samplesPerMillisecond; }

protected:
    void storeSampleRate (float rate);

    float sampleRate = 44100.0f;
    float samplePeriod = 1.0f / 44100.0f;
    float samplesPerMillisecond = 44100.0f * 0.001f;
};

// A block with a frequency and a resonance; a plain vnsp_filter passes its input unchanged.
class vnsp_filter : public vnsp_block
{
public:
    void setSampleRate (float rate) override;
    float process (float x) override { return x; }

    virtual void setFrequency (float hz);
    virtual void setResonance (float r);
    virtual float getFrequency() const { return frequency; }
    virtual float getResonance() const { return resonance; }
    virtual void setResonanceNormalised (float x) { setResonance (x); }
    virtual void updateCoefficients() {}

protected:
    float frequency = 1000.0f;
    float resonance = 0.0f;
};

// The change test of the setters: NaN on either side counts as a change.
inline bool vnsp_changed (float stored, float incoming) { return ! (stored == incoming); }
