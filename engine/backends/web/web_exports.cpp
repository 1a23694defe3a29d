// The functions the page calls: input, storage of fetched files, the test hooks.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/backends/web/memory_files.hpp"
#include "engine/backends/web/web_app.hpp"
#include "engine/backends/web/web_js.hpp"

namespace engine::web {

std::string takeJsString(char* text) {
    if (!text) return {};
    std::string out(text);
    std::free(text);
    return out;
}

}  // namespace engine::web

namespace {
using engine::web::WebApp;

// Returned strings stay valid until the next call that returns one.
const char* keep(std::string text) {
    static std::string kept;
    kept = std::move(text);
    return kept.c_str();
}
}  // namespace

extern "C" {

// A fetched data file, put where the engine reads it (memory_files.cpp). The page
// checked the path against its manifest; it is relative and has no "..".
EMSCRIPTEN_KEEPALIVE int re_web_put_file(const char* path, const char* data, int size) {
    if (!path || size < 0 || (size > 0 && !data)) return 0;
    engine::web::putMemoryFile(path, std::string(data, static_cast<std::size_t>(size)));
    return 1;
}

EMSCRIPTEN_KEEPALIVE void re_web_frame(double nowMs) {
    if (auto* app = WebApp::current()) app->frame(nowMs);
}
EMSCRIPTEN_KEEPALIVE void re_web_pointer(int phase, float x, float y) {
    if (auto* app = WebApp::current()) app->pointer(phase, x, y);
}
EMSCRIPTEN_KEEPALIVE void re_web_choose(int index) {
    if (auto* app = WebApp::current()) app->choose(index);
}
EMSCRIPTEN_KEEPALIVE void re_web_resize(float width, float height) {
    if (auto* app = WebApp::current()) app->resize(width, height);
}
EMSCRIPTEN_KEEPALIVE void re_web_hidden(int hidden) {
    if (auto* app = WebApp::current()) app->setHidden(hidden != 0);
}
EMSCRIPTEN_KEEPALIVE void re_web_online(int online) {
    if (auto* app = WebApp::current()) app->setOnline(online != 0);
}
// Something the last frame showed changed outside the engine (a picture arrived).
EMSCRIPTEN_KEEPALIVE void re_web_redraw() {
    if (auto* app = WebApp::current()) app->redraw();
}
EMSCRIPTEN_KEEPALIVE void re_web_key(int code) {
    if (auto* app = WebApp::current()) app->key(code);
}
EMSCRIPTEN_KEEPALIVE void re_web_back() {
    if (auto* app = WebApp::current()) app->back();
}
EMSCRIPTEN_KEEPALIVE const char* re_web_dump() {
    auto* app = WebApp::current();
    return keep(app ? app->dump() : std::string("{}"));
}
EMSCRIPTEN_KEEPALIVE const char* re_web_command(const char* json) {
    auto* app = WebApp::current();
    return keep(app && json ? app->command(json) : std::string(R"({"error":"not running"})"));
}
}
