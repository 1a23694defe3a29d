#pragma once
// A tiny sequencer for the background music: parts of notes on a beat grid, rendered as one
// seamless loop of a whole number of beats.
#include <vector>

#include "tools/sounds/dsp.hpp"
#include "tools/sounds/voices.hpp"

namespace sounds {

struct Instrument {
    Timbre timbre = timbre::sine();
    double attack = 0.005;
    double decay = 0.4;  // plucked: the free decay; held: the release after the note ends
    bool held = false;   // held notes sound for their length, plucked ones ring out
    double gain = 1.0;
};

struct Note {
    double beat = 0;  // onset, in beats from the loop start
    double beats = 1;
    double midi = 60;
    double velocity = 1.0;
};

struct Part {
    Instrument instrument{};
    std::vector<Note> notes{};
};

struct Song {
    double bpm = 100;
    int beats = 16;
    std::vector<Part> parts{};
    double echoBeats = 0.75;
    double echoFeedback = 0.3;
    double echoMix = 0.25;
    double brightness = 5000;  // Hz, a gentle low-pass over the mix
    double peak = 0.5;
};

// Exactly `beats` long at `bpm`; the end flows into the start.
Buffer renderSong(const Song& song, int rate);

// Helpers to write parts from chords. A chord lists MIDI notes from the bottom up.
using Chord = std::vector<double>;

// One note per `step` beats over each chord (each lasting `beatsPerChord`), walking `pattern`:
// index i picks chord note i, indices past the top repeat the chord an octave higher.
std::vector<Note> arpeggio(const std::vector<Chord>& chords, double beatsPerChord, double step,
                           const std::vector<int>& pattern, double transpose = 0);
// Every note of each chord held for the whole chord.
std::vector<Note> pad(const std::vector<Chord>& chords, double beatsPerChord, double transpose = 0);
// The lowest note of each chord, struck on the given beats of the chord.
std::vector<Note> bass(const std::vector<Chord>& chords, double beatsPerChord,
                       const std::vector<double>& onsets, double transpose = -24);

}  // namespace sounds
