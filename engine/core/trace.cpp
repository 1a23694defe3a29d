#include "engine/core/trace.hpp"

#include <cmath>

#include "engine/core/json_text.hpp"

namespace engine {

namespace {
nlohmann::ordered_json escaped(const nlohmann::ordered_json& v) {
    if (v.is_string()) return escapeInvalidUtf8(v.get_ref<const std::string&>());
    if (v.is_array()) {
        auto out = nlohmann::ordered_json::array();
        for (auto& e : v)
            out.push_back(escaped(e));
        return out;
    }
    if (v.is_object()) {
        auto out = nlohmann::ordered_json::object();
        for (auto it = v.begin(); it != v.end(); ++it)
            out[escapeInvalidUtf8(it.key())] = escaped(it.value());
        return out;
    }
    return v;
}
}  // namespace

std::string traceLineText(const nlohmann::ordered_json& line) {
    try {
        return line.dump();
    } catch (const nlohmann::ordered_json::type_error&) {
        // Only a text that is not UTF-8 stops the writer; the rare line is copied and mended.
        return escaped(line).dump();
    }
}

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
    m_sink(traceLineText(line));
}

}  // namespace engine
