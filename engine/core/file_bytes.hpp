#pragma once
#include <cstddef>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

namespace engine {

// The first `limit` bytes of a file (all of it by default), or nothing when it cannot be
// opened. Through C's stdio rather than iostreams, which would bring their locales into the
// browser's code.
std::optional<std::string> readFileBytes(
    const std::filesystem::path& file, std::size_t limit = std::numeric_limits<std::size_t>::max());

}  // namespace engine
