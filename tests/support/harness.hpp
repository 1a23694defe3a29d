#pragma once
// Drives the real game through the headless runner with a fixture's scenes and collects the
// trace, so tests check what a player would see and hear, in order.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ads/ad_script.hpp"
#include "engine/backends/headless/runner.hpp"
#include "game/register.hpp"
#include "game/state/flag_manager.hpp"
#include "game/state/persistence.hpp"

namespace support {

using nlohmann::json;

inline std::filesystem::path fixture(const std::string& name) {
    std::filesystem::path p(name);
    return p.is_absolute() ? p : std::filesystem::path(RE_FIXTURES_DIR) / p;
}

// One trace line in a short form for comparing sequences:
//   "sound 7", "flag 125=1", "consent 0=1", "move PanelRooms -45000,0,0", "move Howto 0,0,0 in
//   0.8", "show Kesi1", "hide Kesi1", "audio Water play", "scene title", "open https://...",
//   "quit", "store flag000=0", "commit 256", "log error: ...", "ad banner load top npa=1"
inline std::string compact(const json& e) {
    auto num = [](const json& v) {
        double d = v.get<double>();
        std::ostringstream s;
        if (std::floor(d) == d && std::abs(d) < 1e12)
            s << static_cast<long long>(d);
        else
            s << d;
        return s.str();
    };
    const std::string ev = e.value("ev", "");
    if (ev == "sound") return "sound " + num(e["n"]);
    if (ev == "flag" || ev == "consent")
        return ev + " " + num(e["i"]) + "=" + (e["v"].get<bool>() ? "1" : "0");
    if (ev == "move") {
        std::string s = "move " + e["object"].get<std::string>() + " " + num(e["x"]) + "," +
                        num(e["y"]) + "," + num(e["z"]);
        if (e.contains("duration")) s += " in " + num(e["duration"]);
        return s;
    }
    if (ev == "active")
        return (e["v"].get<bool>() ? "show " : "hide ") + e["object"].get<std::string>();
    if (ev == "audio") {
        std::string s =
            "audio " + e["object"].get<std::string>() + " " + e["op"].get<std::string>();
        if (e.contains("value")) s += " " + num(e["value"]);
        return s;
    }
    if (ev == "scene") return "scene " + e["name"].get<std::string>();
    if (ev == "open") return "open " + e["url"].get<std::string>();
    if (ev == "quit") return "quit";
    if (ev == "store") return "store " + e["key"].get<std::string>() + "=" + num(e["v"]);
    if (ev == "commit") return "commit " + num(e["keys"]);
    if (ev == "log")
        return "log " + e["level"].get<std::string>() + ": " + e["text"].get<std::string>();
    if (ev == "ad") {
        std::string s = "ad " + e.value("kind", "") + " " + e.value("op", "");
        if (e.contains("position")) s += " " + e["position"].get<std::string>();
        if (e.contains("extras"))
            for (auto it = e["extras"].begin(); it != e["extras"].end(); ++it)
                s += " " + it.key() + "=" + it.value().get<std::string>();
        return s;
    }
    return e.dump();
}

class GameHarness {
  public:
    // `fixtureDir` holds scenes/ (relative names are below tests/fixtures). `scene` is loaded
    // right after the splash, as --scene does.
    explicit GameHarness(const std::string& fixtureDir, const std::string& scene = "",
                         std::optional<std::filesystem::path> store = std::nullopt,
                         double dt = 1.0 / 60.0) {
        game::registerGame(m_registry);
        engine::RunnerOptions options;
        options.assetsDir = fixture(fixtureDir);
        options.scene = scene;
        options.store = std::move(store);
        options.dt = dt;
        m_runner = std::make_unique<engine::HeadlessRunner>(
            m_registry, options,
            [this](const std::string& line) { m_trace.push_back(json::parse(line)); });
        engine::ads::addScriptActions(*m_runner);
        m_runner->addDump("flags", game::dumpGameFlags);
        m_runner->addDump("consent", game::dumpConsentFlags);
        m_runner->addDump("store", game::dumpStoredFlags);
        m_started = m_runner->start();
    }

    bool started() const { return m_started; }

    // Runs script lines (one JSON object per line); a line that is not valid fails the test.
    void run(const std::string& script) {
        std::istringstream in(script);
        std::string error;
        int status = m_runner->run(in, error);
        ASSERT_EQ(status, 0) << error;
    }
    void frames(int n) { m_runner->frames(n); }
    void call(const std::string& op) { run(R"({"do":"call","op":")" + op + "\"}"); }
    void tap(const std::string& object) { run(R"({"do":"tap","object":")" + object + "\"}"); }

    engine::Engine& engine() { return m_runner->engine(); }
    engine::HeadlessRunner& runner() { return *m_runner; }
    engine::HeadlessPlatform& platform() { return m_runner->platform(); }
    game::FlagManager& flagManager() { return *engine().findFirst<game::FlagManager>(); }
    bool flag(int i) { return flagManager().flags[i]; }
    void setFlags(std::initializer_list<int> on) {
        for (int i : on)
            flagManager().flags[i] = true;
    }

    const std::vector<json>& trace() const { return m_trace; }
    void clearTrace() { m_trace.clear(); }
    // The compact lines of the trace, optionally only of the given event kinds.
    std::vector<std::string> effects(std::initializer_list<std::string> kinds = {}) const {
        std::vector<std::string> out;
        for (auto& e : m_trace) {
            const std::string ev = e.value("ev", "");
            bool wanted = kinds.size() == 0;
            for (auto& k : kinds)
                wanted = wanted || k == ev;
            if (wanted && ev != "dump") out.push_back(compact(e));
        }
        return out;
    }
    std::vector<json> events(const std::string& ev) const {
        std::vector<json> out;
        for (auto& e : m_trace)
            if (e.value("ev", "") == ev) out.push_back(e);
        return out;
    }
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (auto& e : events("log"))
            if (e.value("level", "") == "error") out.push_back(e.value("text", ""));
        return out;
    }

  private:
    engine::Registry m_registry;
    std::unique_ptr<engine::HeadlessRunner> m_runner;
    std::vector<json> m_trace;
    bool m_started = false;
};

// A fresh folder for files a test makes, removed afterwards.
class TempDir {
  public:
    TempDir() {
        auto base = std::filesystem::temp_directory_path();
        for (int i = 0;; ++i) {
            m_path = base / ("roomescape-test-" + std::to_string(::getpid()) + "-" +
                             std::to_string(counter()++) + "-" + std::to_string(i));
            if (std::filesystem::create_directories(m_path)) break;
        }
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    const std::filesystem::path& path() const { return m_path; }

  private:
    static int& counter() {
        static int c = 0;
        return c;
    }
    std::filesystem::path m_path;
};

}  // namespace support
