#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace engine::sdl {

// Writes a real play down as a script for the headless runner: every tap (in canvas
// coordinates), back key, choice, slide, pause and resume, with {"do":"frames","n":K} lines
// between them, so that the script replays the same inputs at the same frames.
class Recorder final {
  public:
    // Nothing, with the reason, when the file cannot be written.
    static std::unique_ptr<Recorder> create(const std::filesystem::path& file, std::string& error);
    explicit Recorder(std::ofstream out) : m_out(std::move(out)) {}
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // One engine frame has run.
    void frame() { ++m_frames; }
    void tap(double x, double y);
    void back();
    void pause(bool paused);
    void choose(const std::string& object, int index);
    void slide(const std::string& object, double value);
    // Writes the frames since the last input; the destructor does it too.
    void finish();

  private:
    void line(const std::string& json);

    std::ofstream m_out;
    std::uint64_t m_frames = 0;
};

// A canvas coordinate as the recorder writes it and as the tap then uses it, so a replay
// taps exactly the same point.
double recordedCoordinate(float value);

}  // namespace engine::sdl
