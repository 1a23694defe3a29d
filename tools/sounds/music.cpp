/*
 * Turns chords into timed notes and renders a song's parts into one loop buffer. The chord helpers
 * place notes by chord index in beats; renderSong converts beats to seconds, shapes and mixes each
 * note, then filters, echoes, scales and rotates the whole mix. Those last steps work on the
 * finished ring, so their order matters.
 */
#include "tools/sounds/music.hpp"

#include <algorithm>
#include <cmath>

#include "tools/sounds/loop.hpp"

namespace sounds {

namespace {

// For held notes the attack counts towards the written length: 0.5 s with a 0.1 s attack holds for
// 0.4 s. A note shorter than its attack holds for 0 s, and six decay times are added for the
// release.
Envelope noteEnvelope(const Instrument& inst, double seconds) {
    if (inst.held)
        return {.attack = inst.attack,
                .hold = std::max(0.0, seconds - inst.attack),
                .decay = inst.decay,
                .length = std::max(seconds, inst.attack) + inst.decay * 6.0};
    // Plucked notes ignore `seconds`; attack 0.005 and decay 0.4 give 2.805 s however short the
    // note is.
    return {.attack = inst.attack,
            .hold = 0,
            .decay = inst.decay,
            .length = inst.attack + inst.decay * 7.0};
}

}  // namespace

Buffer renderSong(const Song& song, int rate) {
    const double secondsPerBeat = 60.0 / song.bpm;
    Buffer loop(samples(song.beats * secondsPerBeat, rate), 0.0f);
    for (const Part& part : song.parts) {
        for (const Note& n : part.notes) {
            const Tone tone{.freq = noteHz(n.midi),
                            .env = noteEnvelope(part.instrument, n.beats * secondsPerBeat),
                            .gain = part.instrument.gain * n.velocity,
                            .partials = part.instrument.timbre};
            mixIntoLoop(loop, render(tone, rate), samples(n.beat * secondsPerBeat, rate));
        }
    }
    Biquad soften(Filter::Lowpass, song.brightness, 0.7, rate);
    // Captured by reference so that the state settled in the first pass carries into the second.
    processLoop(loop, [&soften](float x) { return soften.process(x); });
    if (song.echoMix > 0)
        processLoop(loop, Echo(samples(song.echoBeats * secondsPerBeat, rate), song.echoFeedback,
                               song.echoMix));
    // Scaling waits until here because the filter and echo both change the peak.
    normalize(loop, song.peak);
    startAtZeroCrossing(loop, samples(0.01, rate));
    return loop;
}

std::vector<Note> arpeggio(const std::vector<Chord>& chords, double beatsPerChord, double step,
                           const std::vector<int>& pattern, double transpose) {
    std::vector<Note> out;
    if (pattern.empty() || step <= 0) return out;
    for (std::size_t c = 0; c < chords.size(); ++c) {
        const Chord& chord = chords[c];
        // A skipped chord still takes up its beats as a rest, since onsets come from `c`.
        if (chord.empty()) continue;
        const int size = static_cast<int>(chord.size());
        std::size_t k = 0;
        // The tolerance absorbs rounding: ten steps of 0.1 sum to just under 1 and would otherwise
        // add an eleventh note.
        for (double b = 0; b < beatsPerChord - 1e-9; b += step, ++k) {
            const int idx = pattern[k % pattern.size()];
            // With three chord notes, index 4 gives octave 1 and note 1, so 12 semitones up.
            // Indices must not be negative.
            const int octave = idx / size;
            const double midi = chord[static_cast<std::size_t>(idx % size)] + 12.0 * octave;
            out.push_back({.beat = c * beatsPerChord + b,
                           .beats = step,
                           .midi = midi + transpose,
                           .velocity = k % 2 == 0 ? 1.0 : 0.8});
        }
    }
    return out;
}

std::vector<Note> pad(const std::vector<Chord>& chords, double beatsPerChord, double transpose) {
    std::vector<Note> out;
    for (std::size_t c = 0; c < chords.size(); ++c)
        for (double m : chords[c])
            out.push_back({.beat = c * beatsPerChord,
                           .beats = beatsPerChord,
                           .midi = m + transpose,
                           .velocity = 1.0});
    return out;
}

std::vector<Note> bass(const std::vector<Chord>& chords, double beatsPerChord,
                       const std::vector<double>& onsets, double transpose) {
    std::vector<Note> out;
    for (std::size_t c = 0; c < chords.size(); ++c) {
        if (chords[c].empty()) continue;
        for (std::size_t i = 0; i < onsets.size(); ++i) {
            // Each note lasts until the next onset, so onsets must ascend: {0, 2.5} over 4 beats
            // gives lengths 2.5 and 1.5.
            const double next = i + 1 < onsets.size() ? onsets[i + 1] : beatsPerChord;
            out.push_back({.beat = c * beatsPerChord + onsets[i],
                           .beats = next - onsets[i],
                           .midi = chords[c].front() + transpose,
                           .velocity = i == 0 ? 1.0 : 0.75});
        }
    }
    return out;
}

}  // namespace sounds
