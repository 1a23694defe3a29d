/*
 * Stores an error before any listener runs, so listeners already find it in errors().
 */
#include "engine/log.hpp"

namespace engine {

void Log::write(LogLevel level, std::string_view text) {
    if (level == LogLevel::Error) m_errors.emplace_back(text);
    for (auto& [id, listener] : m_listeners)
        listener(level, text);
}

}  // namespace engine
