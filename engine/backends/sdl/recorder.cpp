/*
 * Turns inputs into a script of one JSON object per line. Frames are only counted while they run.
 * The next input writes that count ahead of itself through line(), and finish() writes whatever is
 * left.
 */
#include "engine/backends/sdl/recorder.hpp"

#include <cmath>

#include <nlohmann/json.hpp>

namespace engine::sdl {

double recordedCoordinate(float value) {
    return std::round(static_cast<double>(value) * 100.0) / 100.0;
}

std::unique_ptr<Recorder> Recorder::create(const std::filesystem::path& file, std::string& error) {
    std::ofstream out(file, std::ios::trunc);
    if (!out) {
        error = "cannot write the recording " + file.string();
        return nullptr;
    }
    return std::make_unique<Recorder>(std::move(out));
}

Recorder::~Recorder() {
    finish();
}

void Recorder::line(const std::string& json) {
    // Three frames and then a tap give a frames line with n 3 before the tap; two inputs within
    // one frame get nothing between them.
    if (m_frames > 0) {
        m_out << nlohmann::json{{"do", "frames"}, {"n", m_frames}}.dump() << '\n';
        m_frames = 0;
    }
    // Flushed at once: a play that ends in a crash is the one worth replaying.
    m_out << json << '\n' << std::flush;
}

void Recorder::tap(double x, double y) {
    // ordered_json keeps the keys as listed, with "do" first; plain json would sort them.
    line(nlohmann::ordered_json{{"do", "tap"}, {"x", x}, {"y", y}}.dump());
}

void Recorder::back() {
    line(nlohmann::ordered_json{{"do", "key"}, {"key", "back"}}.dump());
}

void Recorder::pause(bool paused) {
    line(nlohmann::ordered_json{{"do", paused ? "pause" : "resume"}}.dump());
}

void Recorder::choose(const std::string& object, int index) {
    line(nlohmann::ordered_json{{"do", "choose"}, {"object", object}, {"index", index}}.dump());
}

void Recorder::slide(const std::string& object, double value) {
    line(nlohmann::ordered_json{{"do", "slide"}, {"object", object}, {"value", value}}.dump());
}

void Recorder::finish() {
    // The count is zero after the first call, so the destructor's call adds no second frames line.
    if (m_frames > 0) {
        m_out << nlohmann::json{{"do", "frames"}, {"n", m_frames}}.dump() << '\n';
        m_frames = 0;
    }
    m_out.flush();
}

}  // namespace engine::sdl
