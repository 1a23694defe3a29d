// Starting the game as the application does and reading a script line by line; what each
// line does is in runner_actions.cpp.
#include "engine/backends/headless/runner.hpp"

#include <string_view>
#include <utility>

namespace engine {

using nlohmann::json;
using nlohmann::ordered_json;

// Builds a store, an engine and the headless platform into a running game, then feeds it script
// lines until the script ends, a line is refused or the game asks to quit. run() starts the game
// itself when no engine exists, but start() must come before a direct call of frames() or of
// runLine() with an action, since these use m_engine unchecked. Each line is parsed as JSON and
// its "do" looked up in kActions, then in m_actions; a refusal travels back as text in error.
HeadlessRunner::HeadlessRunner(Registry& registry, RunnerOptions options, Sink sink)
    : m_registry(registry), m_options(std::move(options)), m_sink(std::move(sink)) {}

HeadlessRunner::~HeadlessRunner() {
    // Members die in reverse order of declaration, so without these resets m_bootLog, given to
    // both store and engine, would be gone before them. The engine goes first because it was built
    // on the store.
    m_engine.reset();
    m_store.reset();
}

bool HeadlessRunner::start() {
    std::unique_ptr<StoreBackend> backend;
    if (m_options.store) {
        backend = SqliteStoreBackend::open(*m_options.store, m_bootLog);
        if (!backend) {
            // No engine exists yet, so there is no trace to emit to: the errors go straight to the
            // sink as lines of frame 0.
            if (m_sink)
                for (auto& e : m_bootLog.errors())
                    m_sink(traceLineText(ordered_json{
                        {"frame", 0}, {"t", 0}, {"ev", "log"}, {"level", "error"}, {"text", e}}));
            return false;
        }
    } else {
        backend = std::make_unique<MemoryStoreBackend>();
    }
    m_store = std::make_unique<Store>(std::move(backend), m_bootLog);
    m_engine = std::make_unique<Engine>(m_registry, m_platform, *m_store, m_bootLog,
                                        EngineConfig{m_options.assetsDir, "splash"});
    // Set before the first emit below, so that the boot errors reach the sink.
    if (m_sink) m_engine->trace().setSink(m_sink);
    m_listLayer.attach(*m_engine);
    // What went wrong while opening the store reaches the trace too.
    for (auto& e : m_bootLog.errors())
        m_engine->trace().emit("log", {{"level", "error"}, {"text", e}});
    if (!m_engine->startFirstScene()) return false;
    // The first scene starts before the named one replaces it, as in a real start: what it
    // reads at its start (the stored consent answers) holds in the named scene too.
    if (!m_options.scene.empty()) {
        m_engine->runPendingStarts();
        if (!m_engine->loadSceneNow(m_options.scene)) return false;
    }
    return true;
}

void HeadlessRunner::frames(int n) {
    // A quit during one frame stops the loop before the next; a count of zero or less runs nothing
    // and leaves m_drawList as it was.
    for (int i = 0; i < n && !m_engine->quitRequested(); ++i) {
        m_engine->tick(m_options.dt);
        m_engine->render(m_drawList);
    }
}

int HeadlessRunner::run(std::istream& script, std::string& error) {
    if (!m_engine && !start()) {
        error = "the game could not start (see the log lines of the trace)";
        return 1;
    }
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        ++number;
        // After a quit the rest of the script is neither run nor checked, and the result is still
        // 0.
        if (m_engine->quitRequested()) break;
        std::string why;
        if (!runLine(line, why)) {
            error = "script line " + std::to_string(number) + ": " + why;
            return 2;
        }
    }
    return 0;
}

// --- the interpreter ---

namespace {
using BuiltIn = bool (HeadlessRunner::*)(const json&, std::string&);
}  // namespace

bool HeadlessRunner::runLine(const std::string& line, std::string& error) {
    // Every action the runner knows of itself, by its "do".
    static const std::pair<std::string_view, BuiltIn> kActions[] = {
        {"frames", &HeadlessRunner::doFrames},  {"wait", &HeadlessRunner::doWait},
        {"tap", &HeadlessRunner::doTap},        {"press", &HeadlessRunner::doPointer},
        {"move", &HeadlessRunner::doPointer},   {"release", &HeadlessRunner::doPointer},
        {"call", &HeadlessRunner::doCall},      {"choose", &HeadlessRunner::doSetValue},
        {"slide", &HeadlessRunner::doSetValue}, {"key", &HeadlessRunner::doKey},
        {"pause", &HeadlessRunner::doPause},    {"resume", &HeadlessRunner::doPause},
        {"set", &HeadlessRunner::doSet},        {"store", &HeadlessRunner::doStore},
        {"dump", &HeadlessRunner::doDump},
    };
    if (line.find_first_not_of(" \t\r") == std::string::npos) return true;
    // With false as the third argument bad text gives a discarded value instead of an exception.
    json a = json::parse(line, nullptr, false);
    if (a.is_discarded() || !a.is_object()) {
        error = "not a JSON object";
        return false;
    }
    auto doIt = a.find("do");
    if (doIt == a.end() || !doIt->is_string()) {
        error = "missing \"do\"";
        return false;
    }
    const std::string act = doIt->get<std::string>();
    m_line = line;
    // The table is searched first, so an added action cannot replace a built-in one of the same
    // name.
    for (const auto& [name, action] : kActions)
        if (name == act) return (this->*action)(a, error);
    if (auto custom = m_actions.find(act); custom != m_actions.end())
        return custom->second(*this, a, error);
    error = "unknown action \"" + act + "\"";
    return false;
}

}  // namespace engine
