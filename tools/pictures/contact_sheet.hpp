#pragma once
#include <filesystem>

namespace pictures {

// Lays every picture under picturesDir out on sheets (views, close-ups, items, screens and the
// interface), each tile named, and writes them as WebP files into outDir. False when a picture
// cannot be read or a sheet cannot be written.
bool writeContactSheets(const std::filesystem::path& picturesDir,
                        const std::filesystem::path& outDir);

}  // namespace pictures
