#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/backends/sdl/sdl_handles.hpp"

namespace engine::sdl {

// What the window keeps of the game's pictures. A room view decoded for a 540 x 960 window is
// 540 x 540 pixels, 1.1 MiB; for a 1080 x 1920 one 4.5 MiB.
// - Decoded pictures waiting for their upload and the textures made of them, together: four
//   whole canvases at the scale the output shows them, and this much at least (8 MiB in a
//   540 x 960 window); eight where pictures are kept at their own size (63 MiB in a
//   1080 x 1920 window), where a view and what its spots lead to take four times the room
//   and each takes twice as long to decode: four canvases there hold the frame, what was
//   shown lately or what may come next, not all three, and the views the player comes back
//   to were decoded again while each tap waited for its view.
inline constexpr std::size_t kPictureMemoryBudget = std::size_t{8} << 20;  // 8 MiB
inline constexpr int kPictureBudgetCanvases = 4;
inline constexpr int kFullSizeBudgetCanvases = 8;
// - Pixels turned into textures in one frame, past the first picture of the frame.
inline constexpr std::size_t kUploadBytesPerFrame = std::size_t{3} << 20;  // 3 MiB
// - Threads that decode; the frame thread never does, unless a caller asks for a picture now.
inline constexpr int kDecodeThreads = 2;

// A picture decoded for drawing: ARGB8888 pixels at `scale` of its own size (a picture drawn
// smaller than it is made needs no more pixels than the output shows), or the reason why not.
struct DecodedPicture {
    SurfacePtr surface;
    int width = 0, height = 0;  // the picture's own size, for its aspect
    float scale = 1;            // the scale it was asked for
    bool opaque = false;        // every pixel is: what it covers cannot show through
    std::string error;
    std::size_t bytes() const {
        return surface ? static_cast<std::size_t>(surface->w) * surface->h * 4 : 0;
    }
};

// How a picture drawn smaller than it is made is read: a PNG row by row, each row shrunk as it
// comes (never whole at its own size), or whole first (tests compare the two).
enum class PictureReading { Rows, Whole };

// Decodes a picture of the game's data: refuses paths outside the assets folder and files
// whose header is out of bounds, then decodes and shrinks it. The same pixels whichever thread
// runs it, and whichever way it is read.
DecodedPicture decodePicture(const std::filesystem::path& assetsDir, const std::string& path,
                             float scale, PictureReading reading = PictureReading::Rows);

// With RE_PICTURE_TRACE=1 in the environment, each picture decoded and let go, and each one a
// frame waits for, is written on standard error.
bool pictureTrace();

// Decodes pictures on worker threads, most wanted first. The frame thread says each frame what
// it wants and collects what is done; nothing it draws depends on when a worker finishes,
// because it draws a picture only once that picture is there.
// Makes SDL's shared descriptions of the pixel formats that pictures and texts come in, once,
// and holds them for good. Called before any thread that decodes or draws starts: every later
// thread then finds them made before it began, in an order the thread sanitizer sees too (it
// does not see SDL's own lock), and since they are never freed none is made anew while another
// thread reads it.
void holdPixelFormats();

class PictureDecoder final {
  public:
    // `done` runs on a worker after each picture (the window's loop wakes up with it).
    PictureDecoder(std::filesystem::path assetsDir, int threads, std::function<void()> done);
    ~PictureDecoder();
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    // The pictures to decode, most wanted first, at that scale: they replace whatever waits
    // and has not started (a picture being decoded finishes all the same).
    void want(const std::vector<std::string>& paths, float scale);
    // Nothing waits, nothing is being decoded and nothing finished is left to take.
    bool idle() const;
    // The pictures finished since the last call.
    std::vector<std::pair<std::string, DecodedPicture>> takeDone();
    // This picture, now: taken from the finished ones, waited for when a worker has it, or
    // decoded on the calling thread when it has not started.
    DecodedPicture waitFor(const std::string& path, float scale);
    // Decodes done so far, and the pictures decoded once at least (tests, benchmarks).
    std::size_t decodes() const;
    std::unordered_set<std::string> decodedPictures() const;

  private:
    void work();

    std::filesystem::path m_assetsDir;
    std::function<void()> m_doneHook;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake, m_finished;
    std::deque<std::pair<std::string, float>> m_queue;
    std::unordered_set<std::string> m_busy;
    std::vector<std::pair<std::string, DecodedPicture>> m_done;
    std::size_t m_decodes = 0;
    std::unordered_set<std::string> m_decoded;  // every picture decoded once at least
    bool m_stop = false;
    std::vector<std::thread> m_threads;
};

}  // namespace engine::sdl
