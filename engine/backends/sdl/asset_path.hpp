#pragma once
#include <filesystem>
#include <optional>
#include <string_view>

namespace engine::sdl {

// The file of a picture or sound named in scene data, which must lie below the assets
// folder: absolute paths and ".." steps are refused (nothing), so a scene cannot make the
// game read files elsewhere.
std::optional<std::filesystem::path> assetFile(const std::filesystem::path& assetsDir,
                                               std::string_view relative);

}  // namespace engine::sdl
