#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

// The engine's error log. Every line also goes to the listeners (the trace, the backend's
// console), so a headless run shows what a player's device would have logged.
class Log final {
  public:
    using Listener = std::function<void(LogLevel, std::string_view)>;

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
    // Lines written so far; kept for tests and the content checker.
    const std::vector<std::string>& errors() const { return m_errors; }

  private:
    std::vector<std::pair<int, Listener>> m_listeners;
    std::vector<std::string> m_errors;
    int m_lastId = 0;
};

}  // namespace engine
