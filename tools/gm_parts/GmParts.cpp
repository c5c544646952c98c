#include "GmParts.h"

namespace gm_parts
{
namespace
{
constexpr int ticksPerBeat = 960;
constexpr int microsecondsPerBeat = 500000; // 120 BPM
constexpr double ringOutBeats = 1.0;
constexpr int drumChannel = 9;

struct Note
{
    double beat, lengthBeats;
    int key, velocity;
};

struct Instrument
{
    int channel;
    int program; // General MIDI, counted from 0; unused on the drum channel
    std::vector<Note> notes;
};

// Left-hand roots and right-hand triads on the quarters: C, A minor, F, G.
std::vector<Note> pianoNotes()
{
    const int roots[] { 48, 45, 41, 43 };
    const int chords[][3] { { 60, 64, 67 }, { 60, 64, 69 }, { 60, 65, 69 }, { 59, 62, 67 } };
    std::vector<Note> notes;
    for (int bar = 0; bar < 2; ++bar)
        for (int half = 0; half < 2; ++half)
        {
            const int step = bar * 2 + half;
            const double start = step * 2.0;
            notes.push_back ({ start, 2.0, roots[step], 90 });
            for (int beat = 0; beat < 2; ++beat)
                for (const auto key : chords[step])
                    notes.push_back ({ start + beat, 0.9, key, beat == 0 ? 84 : 66 });
        }
    return notes;
}

// A bar of eighth notes, then A1 held for the whole second bar.
std::vector<Note> fingerBassNotes()
{
    const int keys[] { 33, 33, 36, 33, 38, 40, 38, 31 };
    std::vector<Note> notes;
    for (int eighth = 0; eighth < 8; ++eighth)
        notes.push_back ({ eighth * 0.5, 0.45, keys[eighth], eighth % 2 == 0 ? 100 : 80 });
    notes.push_back ({ 4.0, 4.0, 33, 100 });
    return notes;
}

// Kick on 1 and 3, snare on 2 and 4, closed hi-hat on the eighths, an open hi-hat and a crash.
std::vector<Note> drumNotes()
{
    constexpr int kick = 36, snare = 38, closedHat = 42, openHat = 46, crash = 49;
    std::vector<Note> notes { { 0.0, 0.5, crash, 90 }, { 7.5, 0.5, openHat, 80 }, { 3.75, 0.25, kick, 70 } };
    for (int beat = 0; beat < 8; ++beat)
    {
        notes.push_back ({ (double) beat, 0.25, beat % 2 == 0 ? kick : snare, beat % 2 == 0 ? 110 : 100 });
        notes.push_back ({ beat + 0.0, 0.25, closedHat, 70 });
        if (beat != 7)
            notes.push_back ({ beat + 0.5, 0.25, closedHat, 50 });
    }
    return notes;
}

// Eighth-note arpeggios over E minor and C major.
std::vector<Note> cleanGuitarNotes()
{
    const int keys[] { 52, 59, 64, 67, 71, 67, 64, 59, 48, 55, 60, 64, 67, 64, 60, 55 };
    std::vector<Note> notes;
    for (int eighth = 0; eighth < 16; ++eighth)
        notes.push_back ({ eighth * 0.5, 0.9, keys[eighth], 80 + (eighth % 4 == 0 ? 15 : 0) });
    return notes;
}

// A minor, then F major, each held for a bar.
std::vector<Note> stringPadNotes()
{
    return { { 0.0, 4.0, 57, 80 }, { 0.0, 4.0, 60, 80 }, { 0.0, 4.0, 64, 80 },
             { 4.0, 4.0, 53, 80 }, { 4.0, 4.0, 57, 80 }, { 4.0, 4.0, 60, 80 } };
}

const std::vector<Instrument>& instruments()
{
    static const std::vector<Instrument> all {
        { 0, 0, pianoNotes() },          // Acoustic Grand Piano
        { 1, 33, fingerBassNotes() },    // Electric Bass (finger)
        { drumChannel, 0, drumNotes() }, // the standard kit
        { 2, 27, cleanGuitarNotes() },   // Electric Guitar (clean)
        { 3, 48, stringPadNotes() },     // String Ensemble 1
    };
    return all;
}

int toTicks (double beats)
{
    return (int) (beats * ticksPerBeat + 0.5);
}

juce::MidiMessageSequence trackOf (const Instrument& instrument)
{
    const int channel = instrument.channel + 1;
    juce::MidiMessageSequence track;
    double end = 0.0;
    if (instrument.channel != drumChannel)
        track.addEvent (juce::MidiMessage::programChange (channel, instrument.program), 0);

    for (const auto& note : instrument.notes)
    {
        track.addEvent (juce::MidiMessage::noteOn (channel, note.key, (juce::uint8) note.velocity), toTicks (note.beat));
        track.addEvent (juce::MidiMessage::noteOff (channel, note.key), toTicks (note.beat + note.lengthBeats));
        end = std::max (end, note.beat + note.lengthBeats);
    }

    track.addEvent (juce::MidiMessage::endOfTrack(), toTicks (end + ringOutBeats));
    track.sort();
    track.updateMatchedPairs();
    return track;
}
} // namespace

const std::vector<Part>& allParts()
{
    static const std::vector<Part> parts {
        { "piano", { 0 } },   { "finger-bass", { 1 } }, { "drums", { drumChannel } },
        { "guitar", { 2 } },  { "string-pad", { 3 } },  { "mix", { 0, 1, drumChannel, 2, 3 } },
    };
    return parts;
}

juce::MidiFile makeMidiFile (const Part& part)
{
    juce::MidiFile file;
    file.setTicksPerQuarterNote (ticksPerBeat);

    juce::MidiMessageSequence tempo;
    tempo.addEvent (juce::MidiMessage::tempoMetaEvent (microsecondsPerBeat), 0);
    tempo.addEvent (juce::MidiMessage::timeSignatureMetaEvent (4, 4), 0);
    file.addTrack (tempo);

    for (const auto& instrument : instruments())
        if (std::find (part.channels.begin(), part.channels.end(), instrument.channel) != part.channels.end())
            file.addTrack (trackOf (instrument));

    return file;
}
} // namespace gm_parts
