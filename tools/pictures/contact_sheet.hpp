#pragma once
#include <filesystem>

namespace pictures {

// Lays every picture under picturesDir out on sheets (views, close-ups, items, screens and the
// interface), each tile named, and writes them as WebP files into outDir. False when a picture
// cannot be read or a sheet cannot be written. With screenshotsDir, its PNGs (the game's windows
// as the game shows them) make one more sheet.
bool writeContactSheets(const std::filesystem::path& picturesDir,
                        const std::filesystem::path& outDir,
                        const std::filesystem::path& screenshotsDir = {});

}  // namespace pictures
