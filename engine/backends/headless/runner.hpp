#pragma once
#include <filesystem>
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/backends/headless/headless_platform.hpp"
#include "engine/world/dropdown_list.hpp"
#include "engine/world/engine.hpp"

namespace engine {

struct RunnerOptions {
    std::filesystem::path assetsDir;
    std::string scene;                           // load this scene right after the first
    std::optional<std::filesystem::path> store;  // an SQLite file; memory when not given
    double dt = 1.0 / 60.0;
};

// Plays the game without window or sound from a script of JSON lines and writes the trace:
// how bugs are reproduced and how the game is tested end to end. runner.cpp starts the game
// and reads the script; runner_actions.cpp holds what each line does.
class HeadlessRunner final {
  public:
    using Sink = std::function<void(const std::string& line)>;
    using Dump = std::function<nlohmann::ordered_json(Engine&)>;

    HeadlessRunner(Registry& registry, RunnerOptions options, Sink sink);
    ~HeadlessRunner();

    // Starts as the application does: the first scene, then --scene if given.
    bool start();
    // Runs a whole script. 0 when it ran to its end, 2 at the first line that is not valid
    // (the message names the line), 1 when the game could not start.
    int run(std::istream& script, std::string& error);
    // One script line; false with the reason when it is not valid.
    bool runLine(const std::string& line, std::string& error);
    void frames(int n);

    // What {"do":"dump","what":NAME} prints, for what the game knows (flags, consent, ...).
    void addDump(const std::string& what, Dump dump) { m_dumps[what] = std::move(dump); }
    // A further action {"do":NAME, ...} that a backend or the application brings (a
    // screenshot, say). It returns false with the reason when the line is not valid.
    using Action =
        std::function<bool(HeadlessRunner&, const nlohmann::json& line, std::string& error)>;
    void addAction(const std::string& name, Action action) { m_actions[name] = std::move(action); }

    Engine& engine() { return *m_engine; }
    HeadlessPlatform& platform() { return m_platform; }
    const DrawList& lastFrame() const { return m_drawList; }
    // The open list of a tapped drop-down, as the desktop shows it.
    const DropdownList& dropdownList() const { return m_list; }

  private:
    GameObject* target(const nlohmann::json& action, std::string& error);
    bool missing(const std::string& what);
    // The built-in actions, one per "do" (runner_actions.cpp; runner.cpp holds the table).
    bool doFrames(const nlohmann::json& line, std::string& error);
    bool doWait(const nlohmann::json& line, std::string& error);
    bool doTap(const nlohmann::json& line, std::string& error);
    bool doPointer(const nlohmann::json& line, std::string& error);
    bool doCall(const nlohmann::json& line, std::string& error);
    bool doSetValue(const nlohmann::json& line, std::string& error);
    bool doKey(const nlohmann::json& line, std::string& error);
    bool doPause(const nlohmann::json& line, std::string& error);
    bool doSet(const nlohmann::json& line, std::string& error);
    bool doStore(const nlohmann::json& line, std::string& error);
    bool doDump(const nlohmann::json& line, std::string& error);
    nlohmann::ordered_json dumpObjects() const;

    Registry& m_registry;
    RunnerOptions m_options;
    Sink m_sink;
    HeadlessPlatform m_platform;
    std::unique_ptr<Store> m_store;
    std::unique_ptr<Engine> m_engine;
    Log m_bootLog;
    DrawList m_drawList;
    DropdownList m_list;
    DropdownLayer m_listLayer{m_list};
    std::map<std::string, Dump> m_dumps;
    std::map<std::string, Action> m_actions;
    std::string m_line;  // the script line being run, for messages
};

}  // namespace engine
