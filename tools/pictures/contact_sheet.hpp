#pragma once
#include <filesystem>
#include <string>

namespace pictures {

// Lays every picture under picturesDir out on sheets (views, close-ups, items, screens and the
// interface), each tile named, and writes them as WebP files into outDir. False when a picture
// cannot be read or a sheet cannot be written. With screenshotsDir, its PNGs (the game's windows
// as the game shows them) make one more sheet, and its folders views/ and closeups/ (and views-ja/,
// closeups-ja/), full screenshots of each room view and close-up, take the place of the drawn
// views and close-ups, cut to the room's area.
bool writeContactSheets(const std::filesystem::path& picturesDir,
                        const std::filesystem::path& outDir,
                        const std::filesystem::path& screenshotsDir = {});

// The PNGs of dir in the order of their names (a play's screenshots, one after each tap), tiled
// perSheet to a sheet, written as outDir/NAME-1.webp, NAME-2.webp, ... False when dir holds no
// picture or one cannot be read or written.
bool writeSequenceSheets(const std::filesystem::path& dir, const std::filesystem::path& outDir,
                         const std::string& name, const std::string& title, int perSheet);

}  // namespace pictures
