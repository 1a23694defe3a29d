#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// The record of everything a run did that a player could observe, one JSON object a line.
// Off unless a sink is set; callers test enabled() before building an event.
// One trace line as JSON text. A text holding bytes that are not UTF-8 (quoted from a damaged
// file or a store's error) has each such byte written as \xHH; the line is always written.
std::string traceLineText(const nlohmann::ordered_json& line);

class Trace final {
  public:
    using Sink = std::function<void(const std::string& line)>;

    void setSink(Sink sink) { m_sink = std::move(sink); }
    bool enabled() const { return static_cast<bool>(m_sink); }
    void setClock(std::uint64_t frame, double time) {
        m_frame = frame;
        m_time = time;
    }
    // Writes {"frame":..,"t":..,"ev":event, ...fields}.
    void emit(std::string_view event, const nlohmann::ordered_json& fields = {});

  private:
    Sink m_sink;
    std::uint64_t m_frame = 0;
    double m_time = 0;
};

}  // namespace engine
