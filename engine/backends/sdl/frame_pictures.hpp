#pragma once
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/backends/sdl/picture_decoder.hpp"
#include "engine/draw.hpp"

namespace engine::sdl {

// The pictures a frame draws (each once, in the order it draws them), decoded at `scale` on a
// few threads at once: the first frame's, while the window is still opening and nothing on
// screen needs keeping smooth.
std::vector<std::pair<std::string, DecodedPicture>> decodeFramePictures(
    const std::filesystem::path& assetsDir, const DrawList& list, float scale);

}  // namespace engine::sdl
