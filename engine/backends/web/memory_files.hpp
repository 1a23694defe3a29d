#pragma once
#include <string>
#include <string_view>

namespace engine::web {

// The browser build's files (the scenes, settings and text tables the page hands over), kept in
// memory behind the C library's file calls, in place of an Emscripten file system: opening for
// reading, reading, seeking, closing and looking a file up by path. Nothing else is a file;
// writing reaches only the log (standard output and error).
void putMemoryFile(std::string_view path, std::string bytes);
bool hasMemoryFile(std::string_view path);

}  // namespace engine::web
