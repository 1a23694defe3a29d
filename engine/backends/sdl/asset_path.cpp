/*
 * Checks a name by its text alone, without touching the disk, then joins it to the folder.
 */
#include "engine/backends/sdl/asset_path.hpp"

namespace engine::sdl {

std::optional<std::filesystem::path> assetFile(const std::filesystem::path& assetsDir,
                                               std::string_view relative) {
    if (relative.empty()) return std::nullopt;
    std::filesystem::path p{std::string(relative)};
    // On Windows "C:a.png" is not absolute, yet it has a root name.
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return std::nullopt;
    for (const auto& step : p)
        if (step == "..") return std::nullopt;
    return assetsDir / p;
}

}  // namespace engine::sdl
