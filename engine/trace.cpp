#include "engine/trace.hpp"

#include <cmath>

namespace engine {

void Trace::emit(std::string_view event, const nlohmann::ordered_json& fields) {
    if (!m_sink) return;
    nlohmann::ordered_json line;
    line["frame"] = m_frame;
    // Microseconds are plenty and keep the lines readable.
    line["t"] = std::round(m_time * 1e6) / 1e6;
    line["ev"] = event;
    if (fields.is_object())
        for (auto it = fields.begin(); it != fields.end(); ++it)
            line[it.key()] = it.value();
    m_sink(line.dump());
}

}  // namespace engine
