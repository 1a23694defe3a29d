/*
 * Reads a file block by block into a string, up to a byte limit.
 */
#include "engine/core/file_bytes.hpp"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace engine {

std::optional<std::string> readFileBytes(const std::filesystem::path& file, std::size_t limit) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"),
                                                       &std::fclose);
    if (!in) return std::nullopt;
    std::string bytes;
    char buffer[16384];
    while (bytes.size() < limit) {
        // With a limit of 20000, the reads ask for 16384, then 3616 bytes.
        const std::size_t want = std::min(sizeof buffer, limit - bytes.size());
        const std::size_t got = std::fread(buffer, 1, want, in.get());
        bytes.append(buffer, got);
        if (got < want) break;
    }
    // A short read means end of file or an error; an error drops the bytes already read.
    if (std::ferror(in.get())) return std::nullopt;
    return bytes;
}

}  // namespace engine
