/*
 * Applies one script line to the house network and describes that network as JSON for a dump. A
 * line is handled in two passes, the first checking its keys and the second calling the setters,
 * so a rejected line changes nothing. Both functions reach the network through services(engine),
 * which creates the advertising services if nothing has asked for them yet.
 */
#include "engine/ads/ad_script.hpp"

#include "engine/ads/ad_services.hpp"

namespace engine::ads {

// {"do":"ads", "fill":BOOL, "latency":SECONDS, "video":{"sdk":BOOL,"engine":BOOL},
// "close":true}: how the house network answers from now on, or the player closing the
// full-screen advertisement. Every key is checked before any takes effect.
bool runScriptLine(Engine& engine, const nlohmann::json& a, std::string& error) {
    auto& house = services(engine).house();
    const char* usage =
        "\"ads\" takes \"fill\": true|false, \"latency\": seconds >= 0, \"video\": {\"sdk\": "
        "true|false, \"engine\": true|false}, \"close\": true";
    bool any = false;
    for (auto it = a.begin(); it != a.end(); ++it) {
        const auto& k = it.key();
        const auto& v = it.value();
        if (k == "do") continue;
        any = true;
        // Each type test stands before its get, which would throw on a value of another type.
        bool ok = (k == "fill" && v.is_boolean()) ||
                  (k == "latency" && v.is_number() && v.get<double>() >= 0) ||
                  (k == "close" && v.is_boolean() && v.get<bool>());
        // An empty object passes, but one unknown key inside it rejects the whole line.
        if (k == "video" && v.is_object()) {
            ok = true;
            for (auto vit = v.begin(); vit != v.end(); ++vit)
                ok =
                    ok && (vit.key() == "sdk" || vit.key() == "engine") && vit.value().is_boolean();
        }
        if (!ok) {
            error = std::string(usage) + "; not \"" + k + "\": " + v.dump();
            return false;
        }
    }
    // A line with nothing but "do" is an error.
    if (!any) {
        error = usage;
        return false;
    }
    if (auto v = a.find("fill"); v != a.end()) house.setFill(v->get<bool>());
    if (auto v = a.find("latency"); v != a.end()) house.setLatency(v->get<double>());
    if (auto v = a.find("video"); v != a.end()) {
        if (auto s = v->find("sdk"); s != v->end()) house.setVideoSdkReady(s->get<bool>());
        if (auto s = v->find("engine"); s != v->end()) house.setEngineAdReady(s->get<bool>());
    }
    // Closing comes last, after the line's new answers are set. Having nothing to close is only
    // logged, and the line still succeeds.
    if (a.contains("close") && !house.closeFullScreen())
        engine.log().error("script: ads close: no full-screen advertisement shows");
    return true;
}

nlohmann::ordered_json describe(Engine& engine) {
    return services(engine).house().describe(engine.screenWidth(), engine.screenHeight());
}

}  // namespace engine::ads
