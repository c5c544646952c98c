/*
 * Synthesises the test signals from formulas and fixed seeds, without any audio files.
 * generateMaterial picks one generator per material; the musical ones are then brought to a common
 * peak, while sines leave early with their own level. The mix calls the same four generators again
 * and layers their results. Each generator computes time from the sample index and keeps its
 * oscillator, filter and noise state in local variables, so calls don't influence each other.
 */
#include "tools/preset_analysis/TestMaterial.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace preset_analysis
{
namespace
{
constexpr double twoPi = 2.0 * M_PI;
constexpr double beatSeconds = 0.5; // 120 BPM

// A linear congruential generator: the same noise everywhere, whatever the standard library.
class Noise
{
public:
    explicit Noise (std::uint32_t seed) : state (seed) {}

    double next()
    {
        // Unsigned arithmetic wraps modulo 2^32, which the generator relies on.
        state = state * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short periods, so only the upper 24 are
        // used. They range from 0 to 2^24 - 1, which maps to -1 up to just below 1.
        return (double) (state >> 8) / (double) (1u << 23) - 1.0;
    }

private:
    std::uint32_t state;
};

// A two-pole resonator at `frequency` with the given bandwidth, unity gain at its peak.
struct Resonator
{
    Resonator (double frequency, double bandwidth, double sampleRate)
    {
        // The pole radius stays below 1 for any positive bandwidth, so the filter is stable. A
        // bandwidth of 60 Hz at 44.1 kHz gives about 0.9957; a wider band gives a smaller radius
        // and a faster decay.
        const double r = std::exp (-M_PI * bandwidth / sampleRate);
        a1 = -2.0 * r * std::cos (twoPi * frequency / sampleRate);
        a2 = r * r;
        gain = 1.0 - r;
    }

    double process (double x)
    {
        const double y = gain * x - a1 * y1 - a2 * y2;
        y2 = y1;
        y1 = y;
        return y;
    }

    double a1, a2, gain, y1 = 0, y2 = 0;
};

void normaliseToPeak (std::vector<float>& signal, double peakDbfs)
{
    float peak = 0.0f;

    for (const auto x : signal)
        peak = std::max (peak, std::abs (x));

    // A silent signal is left as it is, since there is no peak to divide by.
    if (peak > 0.0f)
    {
        const auto gain = (float) (std::pow (10.0, peakDbfs / 20.0) / peak);

        for (auto& x : signal)
            x *= gain;
    }
}

// Kick on beats 1 and 3, snare on 2 and 4, closed hats on the eighths, a ghost kick before bar 2.
std::vector<float> drumLoop (size_t length, double rate)
{
    std::vector<float> out (length);
    Noise noise (11);
    double hatState = 0.0, snareState = 0.0;

    for (size_t i = 0; i < length; ++i)
    {
        const double t = (double) i / rate;
        const double inBar = std::fmod (t, 4 * beatSeconds);
        const double sinceKick = std::fmod (t, 2 * beatSeconds);
        // Negative until 3.75 beats, or 1.875 s, into the bar; the ghost kick sounds only from
        // there to the end of the bar.
        const double sinceGhost = inBar - 3.75 * beatSeconds;
        // Adding one beat moves the zero points to 0.5 s and 1.5 s, the second and fourth beats.
        const double sinceSnare = std::fmod (t + beatSeconds, 2 * beatSeconds);
        const double sinceHat = std::fmod (t, beatSeconds / 2);
        // Drawn once per sample and shared by snare and hat. An extra draw would shift the whole
        // noise sequence and change the material.
        const double white = noise.next();

        // The sine's argument is a phase in cycles, and its slope is the pitch: 48 + 2.4 * 35 =
        // 132 Hz at the stroke, falling towards 48 Hz.
        double kick = std::exp (-sinceKick * 9) * std::sin (twoPi * (48 * sinceKick + 2.4 * (1 - std::exp (-sinceKick * 35))));
        if (sinceGhost >= 0)
            kick += 0.5 * std::exp (-sinceGhost * 12) * std::sin (twoPi * (48 * sinceGhost + 2.4 * (1 - std::exp (-sinceGhost * 35))));

        // A one-pole low-pass takes the edge off the noise before it is mixed with the 185 Hz
        // body.
        snareState += 0.35 * (white - snareState);
        const double snare = std::exp (-sinceSnare * 22) * (0.55 * snareState + 0.35 * std::sin (twoPi * 185 * sinceSnare));
        hatState = white - hatState * 0.2;
        const double hat = 0.12 * std::exp (-sinceHat * 90) * (white - 0.8 * hatState);

        out[i] = (float) (kick + snare + hat);
    }

    return out;
}

// Eighth notes of a band-limited saw bass with a falling filter envelope.
std::vector<float> bassLine (size_t length, double rate)
{
    static const std::array<double, 8> notes { 55.0, 55.0, 65.41, 55.0, 73.42, 82.41, 73.42, 49.0 };
    std::vector<float> out (length);
    double phase = 0.0, smoothed = 0.0;

    for (size_t i = 0; i < length; ++i)
    {
        const double t = (double) i / rate;
        // Steps last 0.25 s, so the eight notes fill 2 s and then repeat.
        const auto step = (size_t) (t / (beatSeconds / 2));
        const double sinceNote = t - (double) step * beatSeconds / 2;
        const double frequency = notes[step % notes.size()];
        // The phase runs on across note changes, so the waveform doesn't jump when the frequency
        // does. Wrapping at 1 is harmless because each harmonic completes a whole number of cycles
        // there.
        phase = std::fmod (phase + frequency / rate, 1.0);

        double saw = 0.0;
        // Stopping below 4 kHz avoids aliasing at usual sample rates; a 55 Hz note gets 72
        // harmonics, up to 3960 Hz.
        for (int h = 1; h * frequency < 4000; ++h)
            saw += std::sin (twoPi * h * phase) / h;

        // The cutoff starts at 2000 Hz with each note and falls towards 200 Hz, which darkens the
        // tone as it fades.
        const double cutoff = 200 + 1800 * std::exp (-sinceNote * 12);
        smoothed += (1.0 - std::exp (-twoPi * cutoff / rate)) * (saw - smoothed);
        // The first factor is a 5 ms linear attack that starts each note from zero.
        const double envelope = std::min (1.0, sinceNote * 200) * std::exp (-sinceNote * 2.5);
        out[i] = (float) (smoothed * envelope);
    }

    return out;
}

// Plucked strings (a Karplus-Strong delay loop excited by softened noise) on a guitar-like line,
// one note per quarter beat.
std::vector<float> pluckedLine (size_t length, double rate)
{
    static const std::array<double, 8> notes { 164.81, 196.0, 246.94, 329.63, 293.66, 246.94, 220.0, 196.0 };
    std::vector<float> out (length);
    Noise noise (23);
    std::vector<double> loop;
    // With nextNoteAt at zero the first sample already starts a note, so the loop is filled before
    // its size is used as a divisor.
    size_t position = 0, nextNoteAt = 0, note = 0;

    for (size_t i = 0; i < length; ++i)
    {
        if (i == nextNoteAt)
        {
            // The delay length sets the pitch: 164.81 Hz at 44.1 kHz gives 268 samples. The old
            // string's content is discarded.
            loop.assign ((size_t) std::lround (rate / notes[note++ % notes.size()]), 0.0);
            double pick = 0.0;
            for (auto& x : loop)
                x = pick += 0.5 * (noise.next() - pick);
            position = 0;
            nextNoteAt += (size_t) (rate * beatSeconds / 2);
        }

        const size_t next = (position + 1) % loop.size();
        const double y = loop[position];
        // Averaging neighbours dampens high frequencies on each pass, and 0.498 instead of 0.5
        // makes the whole string lose at least 0.4 % per pass, so the note dies away.
        loop[position] = 0.498 * (loop[position] + loop[next]);
        position = next;
        out[i] = (float) y;
    }

    return out;
}

// A glottal pulse train with vibrato through three formant resonators, one vowel per 0.4 s.
std::vector<float> vowels (size_t length, double rate)
{
    static const std::array<std::array<double, 3>, 5> formants { {
        { 730, 1090, 2440 }, { 270, 2290, 3010 }, { 300, 870, 2240 }, { 530, 1840, 2480 }, { 570, 840, 2410 } } };
    std::vector<float> out (length);
    double phase = 0.0, pulseState = 0.0;
    // An index beyond the table never equals a real vowel, so the first sample sets up the
    // resonators and the placeholders above are never heard.
    size_t vowel = formants.size();
    std::array<Resonator, 3> resonators { Resonator (1, 1, rate), Resonator (1, 1, rate), Resonator (1, 1, rate) };

    for (size_t i = 0; i < length; ++i)
    {
        const double t = (double) i / rate;
        // Five vowels of 0.4 s make a cycle of 2 s.
        const auto current = (size_t) (t / 0.4) % formants.size();

        if (current != vowel)
        {
            vowel = current;
            for (size_t f = 0; f < 3; ++f)
            {
                const auto& old = resonators[f];
                resonators[f] = Resonator (formants[vowel][f], 60.0 + 40.0 * (double) f, rate);
                resonators[f].y1 = old.y1;
                resonators[f].y2 = old.y2;
            }
        }

        // The pitch drifts slowly between 100 and 160 Hz, with a faster vibrato of 3 Hz either way
        // on top.
        const double pitch = 130.0 + 30.0 * std::sin (twoPi * 0.3 * t) + 3.0 * std::sin (twoPi * 5.5 * t);
        phase += pitch / rate;
        // One pulse is emitted in the sample where the phase completes a cycle, so this test must
        // come before the whole part is removed.
        const double pulse = phase >= 1.0 ? 1.0 : 0.0;
        phase -= std::floor (phase);
        pulseState += 0.3 * (pulse - pulseState);

        const double voiced = resonators[0].process (pulseState) + 0.6 * resonators[1].process (pulseState)
                              + 0.3 * resonators[2].process (pulseState);
        // Fades in over the first 50 ms.
        out[i] = (float) (voiced * std::min (1.0, t * 20.0));
    }

    return out;
}

std::vector<float> sine (size_t length, double rate, double frequency)
{
    std::vector<float> out (length);
    const double amplitude = std::pow (10.0, sineLevelDbfs / 20.0);

    for (size_t i = 0; i < length; ++i)
        out[i] = (float) (amplitude * std::sin (twoPi * frequency * (double) i / rate));

    return out;
}

// The part is taken by value because it is rescaled here; it must be at least as long as the sum.
void addScaled (std::vector<float>& sum, std::vector<float> part, double peakDbfs)
{
    normaliseToPeak (part, peakDbfs);

    for (size_t i = 0; i < sum.size(); ++i)
        sum[i] += part[i];
}
} // namespace

const char* materialName (Material material)
{
    switch (material)
    {
        case Material::drumLoop: return "drums";
        case Material::bassLine: return "bass";
        case Material::pluckedLine: return "pluck";
        case Material::vowels: return "vowels";
        case Material::mix: return "mix";
        case Material::sine100Hz: return "sine 100 Hz";
        case Material::sine1kHz: return "sine 1 kHz";
    }

    return "";
}

bool isSine (Material material)
{
    return material == Material::sine100Hz || material == Material::sine1kHz;
}

double sineFrequency (Material material)
{
    return material == Material::sine100Hz ? 100.0 : material == Material::sine1kHz ? 1000.0 : 0.0;
}

std::vector<float> generateMaterial (Material material, double seconds, double sampleRate)
{
    const auto length = (size_t) (seconds * sampleRate);

    // Sines return before the final normalisation, which would otherwise raise them from -12 to -6
    // dBFS.
    if (isSine (material))
        return sine (length, sampleRate, sineFrequency (material));

    std::vector<float> out;

    switch (material)
    {
        case Material::drumLoop: out = drumLoop (length, sampleRate); break;
        case Material::bassLine: out = bassLine (length, sampleRate); break;
        case Material::pluckedLine: out = pluckedLine (length, sampleRate); break;
        case Material::vowels: out = vowels (length, sampleRate); break;
        // The mix is handled here, and so would be any new material without a case of its own.
        default:
            out.assign (length, 0.0f);
            // These levels only set the balance between layers. Their peaks could add up to about
            // 1.36, but the normalisation below rescales the sum.
            addScaled (out, drumLoop (length, sampleRate), -6.0);
            addScaled (out, bassLine (length, sampleRate), -9.0);
            addScaled (out, pluckedLine (length, sampleRate), -12.0);
            addScaled (out, vowels (length, sampleRate), -12.0);
            break;
    }

    normaliseToPeak (out, materialPeakDbfs);
    return out;
}
} // namespace preset_analysis
