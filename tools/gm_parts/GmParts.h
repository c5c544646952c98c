#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace gm_parts
{
// Two bars at 120 BPM of one General MIDI instrument, or of all of them together.
struct Part
{
    const char* name; // also the MIDI file's name without its extension
    std::vector<int> channels;
};

const std::vector<Part>& allParts();

// The part as a type-1 MIDI file: a tempo track, then one track per channel (program change,
// notes), each ending half a second after its last note so that the instruments ring out.
juce::MidiFile makeMidiFile (const Part& part);
} // namespace gm_parts
