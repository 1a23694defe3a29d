#pragma once
// 16-bit PCM mono WAV files, the one format every engine back end and browser plays.
#include <filesystem>
#include <string>

#include "tools/sounds/dsp.hpp"

namespace sounds {

// Writes `samples` (full scale is ±1; beyond is clamped) to `path`. The file appears complete
// or not at all: it is written next to its place and renamed at the end. On failure returns
// false with the reason in `error`.
bool writeWav(const std::filesystem::path& path, const Buffer& samples, int rate,
              std::string& error);

}  // namespace sounds
