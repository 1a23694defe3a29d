#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

// The engine's error log. Every line also goes to the listeners (the trace, the backend's
// console), so a headless run shows what a player's device would have logged.
//
// Not thread-safe: only the thread that runs the engine writes to it (the window's start
// thread until it is joined, then the frame thread). Worker threads (the store's writer, the
// picture decoders, the scene read-ahead) hand their failures back as results instead, and the
// content checker gives each of its search threads an engine and a log of its own.
//
// A line that was written before is not written again: it is counted, and its count is
// written after 10, 100, 1000, ... repeats and once more when the log closes, so a fault that
// fires every frame leaves a handful of lines instead of thousands.
class Log final {
  public:
    using Listener = std::function<void(LogLevel, std::string_view)>;

    Log() = default;
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;
    ~Log();

    void info(std::string_view text) { write(LogLevel::Info, text); }
    void error(std::string_view text) { write(LogLevel::Error, text); }
    void write(LogLevel level, std::string_view text);

    // Returns a number that removeListener takes back.
    int addListener(Listener listener) {
        m_listeners.emplace_back(++m_lastId, std::move(listener));
        return m_lastId;
    }
    void removeListener(int id) {
        std::erase_if(m_listeners, [id](const auto& l) { return l.first == id; });
    }
    // Lines written so far (each repeated line once); kept for tests and the content checker.
    const std::vector<std::string>& errors() const { return m_errors; }
    // How often `text` was asked to be written at `level`, the first time included.
    std::size_t timesWritten(LogLevel level, std::string_view text) const;
    // Writes the count of every line repeated since its last count.
    void writeRepeatCounts();

  private:
    struct Seen {
        std::size_t times = 0;
        std::size_t told = 1;  // the count last written (1: the line itself)
    };
    // Lines beyond this many distinct ones are written every time, so the memory stays bounded.
    static constexpr std::size_t kRemembered = 4096;

    void deliver(LogLevel level, std::string_view text);
    static std::string repeatLine(std::string_view text, std::size_t times);
    static std::string key(LogLevel level, std::string_view text);

    std::vector<std::pair<int, Listener>> m_listeners;
    std::vector<std::string> m_errors;
    std::map<std::string, Seen> m_seen;  // by key(): the level's letter, then the text
    int m_lastId = 0;
};

}  // namespace engine
