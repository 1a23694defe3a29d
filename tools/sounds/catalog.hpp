#pragma once
// Every file the game's sounds folder holds, with how to make it.
#include <functional>
#include <string>
#include <vector>

#include "tools/sounds/dsp.hpp"

namespace sounds {

// Half of CD rate: plenty for a phone speaker and half the download.
inline constexpr int kSampleRate = 22050;

enum class Kind { Effect, Music, Ambience };

struct SoundFile {
    std::string name;  // file name in the sounds folder
    Kind kind;
    std::function<Buffer(int rate)> make;
};

// Effects se00.wav to se25.wav first, then the music loops, then the ambient loops.
const std::vector<SoundFile>& catalog();

}  // namespace sounds
