// roomescape in the browser: the page (web/loader.js) fetches the first scene's files into
// /assets and then runs main(), which starts the frames and returns; the game lives on in
// the page's animation frames.
#include <cstdio>

#include "engine/ads/ad_script.hpp"
#include "engine/backends/web/web_app.hpp"
#include "game/register.hpp"
#include "game/state/fade_manager.hpp"
#include "game/state/flag_manager.hpp"
#include "game/state/persistence.hpp"

namespace {

// For the browser test: sets one game flag, as the headless runner's "set" does for the
// platform, so that a save has something to keep.
nlohmann::ordered_json setFlag(engine::Engine& engine, const nlohmann::json& line) {
    nlohmann::ordered_json out;
    const auto index = line.find("index");
    const auto value = line.find("value");
    if (index == line.end() || !index->is_number_integer() || value == line.end() ||
        !value->is_boolean()) {
        out["error"] = "\"setFlag\" needs \"index\" (integer) and \"value\" (boolean)";
        return out;
    }
    auto* flags = game::FlagManager::Instance(engine);
    if (!flags) {
        out["error"] = "no FlagManager in the scene";
        return out;
    }
    flags->flags[index->get<int>()] = value->get<bool>();
    out["ok"] = true;
    return out;
}

}  // namespace

int main() {
    static engine::Registry registry;
    game::registerGame(registry);
    static engine::web::WebApp app(registry, "/assets");
    app.addDump("flags", game::dumpGameFlags);
    app.addDump("consent", game::dumpConsentFlags);
    app.addDump("store", game::dumpStoredFlags);
    app.addDump("ads", engine::ads::describe);
    // A scene change's fade takes no taps; a test waits for it as a player would.
    app.addDump("fading", [](engine::Engine& engine) {
        auto* fader = game::FadeManager::Instance(engine);
        return nlohmann::ordered_json(fader && fader->fading());
    });
    app.addCommand("setFlag", setFlag);
    app.addCommand("loadFlags", [](engine::Engine& engine, const nlohmann::json&) {
        game::loadGameFlags(engine);
        return nlohmann::ordered_json::object();
    });
    if (!app.start()) {
        std::fputs("roomescape: the first scene could not be loaded; the log says why\n", stderr);
        return 1;
    }
    return 0;
}
