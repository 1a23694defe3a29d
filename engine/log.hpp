#pragma once
#include <functional>
#include <string>
#include <string_view>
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

    void addListener(Listener listener) { m_listeners.push_back(std::move(listener)); }
    // Lines written so far; kept for tests and the content checker.
    const std::vector<std::string>& errors() const { return m_errors; }

private:
    std::vector<Listener> m_listeners;
    std::vector<std::string> m_errors;
};

}  // namespace engine
