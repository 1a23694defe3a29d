/*
 * Takes one snapshot of the device from the page's JSON at construction, then passes requests on
 * to the page. Quitting is different: it only raises a flag, which quitRequested() reports.
 */
#include "engine/backends/web/web_platform.hpp"

#include <nlohmann/json.hpp>

#include "engine/backends/web/language_tags.hpp"
#include "engine/backends/web/web_js.hpp"

namespace engine::web {

namespace {
// A value of another type counts as missing, so get() cannot throw on it.
std::string stringOr(const nlohmann::json& doc, const char* key, std::string fallback) {
    const auto it = doc.find(key);
    return it != doc.end() && it->is_string() ? it->get<std::string>() : fallback;
}
bool boolOr(const nlohmann::json& doc, const char* key, bool fallback) {
    const auto it = doc.find(key);
    return it != doc.end() && it->is_boolean() ? it->get<bool>() : fallback;
}
}  // namespace

WebPlatform::WebPlatform() {
    const std::string text = takeJsString(re_js_system_info());
    // With exceptions off, malformed or empty text gives a discarded value, which is no object, so
    // m_system keeps its defaults.
    const auto info = nlohmann::json::parse(text, nullptr, false);
    if (!info.is_object()) return;
    m_system.language = languageFromTag(stringOr(info, "language", ""));
    m_system.region = regionOfTag(stringOr(info, "language", ""));
    // Android's back gesture then acts as the back key (the page traps history for it).
    m_system.platform = boolOr(info, "android", false) ? "Android" : "WebGLPlayer";
    m_system.deviceModel = stringOr(info, "userAgent", "Unknown");
    m_system.networkReachable = boolOr(info, "online", true);
    m_system.fullScreen = boolOr(info, "fullScreen", false);
}

bool WebPlatform::openPage(const std::string& url) {
    return re_js_open_page(url.c_str()) != 0;
}

void WebPlatform::setFullScreen(bool fullScreen) {
    re_js_set_full_screen(fullScreen ? 1 : 0);
    // The page returns no result, so this records the request, not what the browser did.
    m_system.fullScreen = fullScreen;
}

void WebPlatform::quit() {
    m_quit = true;
}

}  // namespace engine::web
