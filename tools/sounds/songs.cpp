/*
 * Describes four pieces of music as data; no audio is computed here. In each piece one chord list
 * drives arpeggio, pad and bass, so editing a chord moves all three together. The melodies are
 * written as absolute MIDI notes and have to be adapted by hand. Four chords of 4 beats fill the
 * 16 beats of the loop, so changing either number means changing the other.
 */
#include "tools/sounds/songs.hpp"

namespace sounds::songs {

namespace {

// The timbre functions build their tables on first call, so these constants can copy from them
// during static initialisation, whatever order the source files are initialised in.
const Instrument kBellKeys{.timbre = timbre::bell(), .attack = 0.004, .decay = 0.35, .gain = 0.3};
const Instrument kPiano{.timbre = timbre::piano(), .attack = 0.005, .decay = 0.4, .gain = 0.3};
const Instrument kPluck{.timbre = timbre::pluck(), .attack = 0.006, .decay = 0.3, .gain = 0.28};
// A 4-beat chord at 100 bpm lasts 2.4 s and then releases over another 3 s, so neighbouring chords
// overlap. The gain applies to every chord note, and several sound at once.
const Instrument kPad{
    .timbre = timbre::pad(), .attack = 0.35, .decay = 0.5, .held = true, .gain = 0.07};
// Each triple is frequency ratio, gain and decay factor, relative to the tone's own pitch, gain
// and decay.
const Instrument kBass{.timbre = {{1, 1, 1}, {2, 0.35, 0.7}, {3, 0.1, 0.5}},
                       .attack = 0.01,
                       .decay = 0.25,
                       .held = true,
                       .gain = 0.32};
// Not held, so a note rings for 0.01 + 7 * 0.6 = 4.21 s whatever length its row gives.
const Instrument kLead{.timbre = timbre::piano(), .attack = 0.01, .decay = 0.6, .gain = 0.38};

// Rows read onset, length, MIDI note; the velocity left out stays at 1.0.
std::vector<Note> line(std::initializer_list<Note> notes) {
    return notes;
}

}  // namespace

Song title() {
    const std::vector<Chord> chords{
        {60, 64, 67, 71}, {57, 60, 64, 67}, {53, 57, 60, 64}, {55, 59, 62, 64}};
    Song s{.bpm = 100, .beats = 16};
    // Eight steps of half a beat walk the pattern once per chord. Index 4 lies past the top of a
    // four-note chord: on the first one it gives 60 + 12, and the transposition makes it 84.
    s.parts.push_back({kBellKeys, arpeggio(chords, 4, 0.5, {0, 1, 2, 3, 4, 3, 2, 1}, 12)});
    s.parts.push_back({kPad, pad(chords, 4)});
    s.parts.push_back({kBass, bass(chords, 4, {0, 2.5}, -24)});
    s.parts.push_back({kLead, line({{0, 2, 76},
                                    {2, 1, 79},
                                    {3, 1, 74},
                                    {4, 3, 72},
                                    {7, 1, 71},
                                    {8, 2, 69},
                                    {10, 1, 72},
                                    {11, 1, 76},
                                    {12, 3, 74},
                                    {15, 1, 71}})});
    s.peak = 0.5;
    return s;
}

Song room() {
    const std::vector<Chord> chords{
        {62, 65, 69, 72, 76}, {58, 62, 65, 69}, {53, 57, 60, 64}, {60, 62, 64, 67}};
    Song s{.bpm = 80,
           .beats = 16,
           .echoBeats = 1.5,
           .echoFeedback = 0.35,
           .echoMix = 0.3,
           .brightness = 3500};
    // The first chord has five notes, so index 4 picks its top note, 76; in the four-note chords
    // it wraps to the bottom note an octave up, such as 58 + 12 = 70.
    s.parts.push_back({kPluck, arpeggio(chords, 4, 0.5, {0, 2, 1, 3, 2, 4, 1, 3})});
    s.parts.push_back({kPad, pad(chords, 4, -12)});
    s.parts.push_back({kBass, bass(chords, 4, {0}, -24)});
    // A copy, so the softer gain and longer decay leave the title's bell keys unchanged.
    Instrument drops = kBellKeys;
    drops.gain = 0.2;
    drops.decay = 0.5;
    s.parts.push_back(
        {drops, line({{1.5, 1, 81}, {6, 1, 77}, {9.5, 1, 76}, {14, 1, 74}, {15, 1, 72}})});
    s.peak = 0.42;
    return s;
}

Song ending1() {
    // The bass follows the first note listed, so the voicing matters: these chords give it 38, 37,
    // 35 and 31 after the drop of 24.
    const std::vector<Chord> chords{{62, 66, 69}, {61, 64, 69}, {59, 62, 66}, {55, 59, 62}};
    Song s{.bpm = 100, .beats = 16, .echoBeats = 0.5, .echoFeedback = 0.25, .echoMix = 0.2};
    s.parts.push_back({kPiano, arpeggio(chords, 4, 0.5, {0, 1, 2, 3, 1, 2, 3, 2})});
    s.parts.push_back({kPad, pad(chords, 4)});
    s.parts.push_back({kBass, bass(chords, 4, {0, 1.5, 2, 3}, -24)});
    s.parts.push_back({kLead, line({{0, 1, 78},
                                    {1, 1, 81},
                                    {2, 0.5, 78},
                                    {2.5, 0.5, 76},
                                    {3, 1, 74},
                                    {4, 1.5, 76},
                                    {5.5, 0.5, 73},
                                    {6, 2, 69},
                                    {8, 1, 71},
                                    {9, 1, 74},
                                    {10, 1, 78},
                                    {11, 1, 76},
                                    {12, 1.5, 74},
                                    {13.5, 0.5, 71},
                                    {14, 2, 74}})});
    s.peak = 0.5;
    return s;
}

Song ending2() {
    const std::vector<Chord> chords{{57, 60, 64}, {53, 57, 60}, {55, 60, 64}, {55, 59, 62}};
    // Echo times are in beats and follow the tempo: 0.75 beats at 90 bpm is 0.5 s.
    Song s{.bpm = 90,
           .beats = 16,
           .echoBeats = 0.75,
           .echoFeedback = 0.35,
           .echoMix = 0.3,
           .brightness = 4000};
    s.parts.push_back({kPluck, arpeggio(chords, 4, 0.5, {0, 1, 2, 1, 3, 1, 2, 1})});
    s.parts.push_back({kPad, pad(chords, 4, -12)});
    s.parts.push_back({kBass, bass(chords, 4, {0, 3}, -24)});
    s.parts.push_back({kLead, line({{0, 1.5, 76},
                                    {1.5, 0.5, 74},
                                    {2, 1, 72},
                                    {3, 1, 69},
                                    {4, 1, 69},
                                    {5, 1, 72},
                                    {6, 1.5, 77},
                                    {7.5, 0.5, 76},
                                    {8, 2, 76},
                                    {10, 1, 79},
                                    {11, 1, 76},
                                    {12, 1.5, 74},
                                    {13.5, 0.5, 72},
                                    {14, 2, 71}})});
    s.peak = 0.5;
    return s;
}

}  // namespace sounds::songs
