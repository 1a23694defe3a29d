#pragma once
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/backends/sdl/font_library.hpp"
#include "engine/backends/sdl/letterbox.hpp"
#include "engine/backends/sdl/picture_decoder.hpp"
#include "engine/core/log.hpp"
#include "engine/drawing/draw.hpp"

namespace engine::sdl {

// The pictures a frame draws (each once, in the order it draws them), decoded at `scale` on a
// few threads at once: the first frame's, while the window is still opening and nothing on
// screen needs keeping smooth.
std::vector<std::pair<std::string, DecodedPicture>> decodeFramePictures(
    const std::filesystem::path& assetsDir, const DrawList& list, float scale);

// The texts the frame draws, shaped now for an output of that letterbox by a painter that
// draws nowhere: the fonts keep them (FontLibrary::keepRendered) until the window's painter
// asks for the very same texts.
void shapeFrameTexts(const std::filesystem::path& assetsDir, Log& log, FontLibrary& fonts,
                     const DrawList& list, const Letterbox& box);

}  // namespace engine::sdl
