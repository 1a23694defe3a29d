// Plays walkthrough scripts (tests/walkthroughs) in the game's real window, through SDL's
// event queue as a mouse would, and times every frame that is drawn: from the loop pass that
// runs it to its present, so the time waiting for the next frame is not counted. Written
// against the window's oldest interface (start, step, the frame counters), so that the same
// driver measures earlier revisions too.
//
//   replay_frames ASSETS WIDTHxHEIGHT SCRIPT...
//
// Prints one line per script ({"script":...,"frames":N,"over":N,"worst":MS,"scene":NAME}),
// then one for all with the peak resident memory of the process (VmHWM, KiB).
//
// "over" counts loop passes longer than 16.7 ms from their start to the end of their present:
// with a renderer that waits for the display's refresh in its present, that mostly counts the
// wait. What a player sees is counted apart: each frame presented while the game ran without
// sleeping, timed from the end of the pass that ran the frame before (shown or unchanged) to
// the end of its own present. On time that is one display period; longer than one and a half
// ("missed") a refresh went by with the screen behind. The same replay with SDL_RENDER_VSYNC=0
// in the environment gives the drawing cost with no wait in it.
//
// With REPLAY_LAYER_AB=1 (a window that can draw its frames from a layer of what stays), every
// other frame is drawn without the layer, and one more line sets the two kinds side by side:
// the same play, the same moments of a busy machine.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/backends/sdl/sdl_app.hpp"
// The engine's headers where they are, or where earlier revisions kept them in one folder.
#if __has_include("engine/core/object.hpp")
#include "engine/core/object.hpp"
#include "engine/world/registry.hpp"
#include "engine/world/widgets.hpp"
#else
#include "engine/object.hpp"
#include "engine/registry.hpp"
#include "engine/widgets.hpp"
#endif
#include "game/register.hpp"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kLate = 1000.0 / 60;  // ms

struct Totals {
    std::vector<double> frameMs;
    std::vector<double> layeredMs, directMs;  // REPLAY_LAYER_AB
    // Each time the window held a changed frame for its pictures: from the start of the pass
    // that first held it to the start of the one that drew it (a frame late: one frame's time).
    std::vector<double> holdMs;
    // From the end of the pass that ran the frame before to the end of this frame's present,
    // for each frame presented while the game did not sleep in between.
    std::vector<double> presentGapMs;
};

// The display's refresh period (ms), 60 Hz when the display does not tell.
double displayPeriodMs(SDL_Window* window) {
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0)
        return 1000.0 / mode.refresh_rate;
    return 1000.0 / 60;
}

// Whether the window's loop sleeps (waits for input or a deadline), when it tells.
template <class App>
bool asleep(App& a) {
    if constexpr (requires { a.sleeping(); })
        return a.sleeping();
    else
        return false;
}

// Whether the window draws the next frame from its layer (REPLAY_LAYER_AB): true when it did.
template <class App>
bool alternateLayer(App& app) {
    if constexpr (requires { app.painter().setLayered(true); }) {
        const bool layered = app.framesShown() % 2 == 0;
        app.painter().setLayered(layered);
        return layered;
    } else {
        return true;
    }
}

// Frames the window held back until their pictures were decoded, when it counts them.
template <class App>
long heldFrames(App& a) {
    if constexpr (requires { a.framesHeld(); })
        return static_cast<long>(a.framesHeld());
    else
        return -1;
}

long statusKiB(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::strlen(key));
    return 0;
}
long peakKiB() {
    return statusKiB("VmHWM:");
}

class Replay {
  public:
    Replay(engine::sdl::SdlApp& app, Totals& totals) : m_app(app), m_totals(totals) {}

    // One pass of the loop that never sleeps: an empty event is waiting, so the loop only
    // waits when it would anyway, and the pass that draws is timed whole.
    void pass() {
        // An event type of the driver's own, which the window ignores.
        static const Uint32 nothing = SDL_RegisterEvents(1);
        SDL_Event e{};
        e.type = nothing;
        SDL_PushEvent(&e);
        auto shown = m_app.framesShown();
        const bool layered = m_ab ? alternateLayer(m_app) : true;
        const long held = heldFrames(m_app);
        const auto run = m_app.framesRun();
        if (asleep(m_app)) m_sleptSinceRun = true;
        auto t0 = Clock::now();
        m_running = m_app.step();
        auto t1 = Clock::now();
        double ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
        if (heldFrames(m_app) != held && !m_holdStart) m_holdStart = t0;
        if (m_app.framesShown() != shown) {
            if (m_holdStart) {
                const double hold =
                    std::chrono::duration<double, std::milli>(t0 - *m_holdStart).count();
                m_totals.holdMs.push_back(hold);
                m_holdStart.reset();
                if (m_verbose && hold > kLate)
                    std::fprintf(stderr, "long hold: %.2f ms until frame %llu, script line %d\n",
                                 hold, static_cast<unsigned long long>(m_app.framesRun()), m_line);
            }
            m_totals.frameMs.push_back(ms);
            if (m_ab && shown > 0) (layered ? m_totals.layeredMs : m_totals.directMs).push_back(ms);
            if (m_verbose && ms > kLate)
                std::fprintf(stderr, "late frame: %.2f ms at frame %llu, script line %d\n", ms,
                             static_cast<unsigned long long>(m_app.framesRun()), m_line);
            if (m_lastRunEnd && !m_sleptSinceRun) {
                const double gap =
                    std::chrono::duration<double, std::milli>(t1 - *m_lastRunEnd).count();
                m_totals.presentGapMs.push_back(gap);
                if (m_verbose && gap > 1.5 * m_period)
                    std::fprintf(stderr,
                                 "missed refresh: %.2f ms since the frame before, frame %llu, "
                                 "script line %d\n",
                                 gap, static_cast<unsigned long long>(m_app.framesRun()), m_line);
            }
        }
        if (m_app.framesRun() != run) {
            m_lastRunEnd = t1;
            m_sleptSinceRun = false;
        }
    }
    void frames(std::uint64_t n) {
        auto target = m_app.framesRun() + n;
        while (m_running && m_app.framesRun() < target)
            pass();
    }
    void seconds(double s) {
        auto end = Clock::now() + std::chrono::duration<double>(s);
        while (m_running && Clock::now() < end)
            pass();
    }
    void mouse(Uint32 type, float x, float y) {
        auto p = m_app.canvasToWindow(x, y);
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(m_app.window());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = static_cast<int>(p.x);
        e.button.y = static_cast<int>(p.y);
        e.common.timestamp = SDL_GetTicks();
        SDL_PushEvent(&e);
    }
    engine::GameObject* object(const nlohmann::json& a) {
        auto& engine = m_app.engine();
        if (a.contains("object")) return engine.findAnyObject(a["object"].get<std::string>());
        auto full = a.value("field", std::string{});
        auto dot = full.find('.');
        engine::Component* c = engine.findFirst(full.substr(0, dot));
        if (!c || dot == std::string::npos) return nullptr;
        const engine::FieldInfo* info = c->classInfo().field(full.substr(dot + 1));
        return info && info->object ? info->object(*c) : nullptr;
    }
    // A tap where a finger would tap: the middle of what lies on the canvas of the object.
    bool tap(engine::GameObject& o) {
        engine::RectF r = m_app.engine().canvasRect(o);
        float x0 = std::max(r.x, 0.f), y0 = std::max(r.y, 0.f);
        float x1 = std::min(r.x + r.w, engine::Engine::kCanvasWidth);
        float y1 = std::min(r.y + r.h, engine::Engine::kCanvasHeight);
        if (x1 <= x0 || y1 <= y0) return false;
        float x = (x0 + x1) / 2, y = (y0 + y1) / 2;
        mouse(SDL_MOUSEBUTTONDOWN, x, y);
        mouse(SDL_MOUSEBUTTONUP, x, y);
        return true;
    }
    bool running() const { return m_running; }
    int m_line = 0;
    bool m_verbose = std::getenv("REPLAY_LATE") != nullptr;
    bool m_ab = std::getenv("REPLAY_LAYER_AB") != nullptr;

  private:
    engine::sdl::SdlApp& m_app;
    Totals& m_totals;
    bool m_running = true;
    std::optional<Clock::time_point> m_holdStart;
    std::optional<Clock::time_point> m_lastRunEnd;
    bool m_sleptSinceRun = false;
    double m_period = displayPeriodMs(m_app.window());
};

// Plays one script in the window, its frames timed into `one`; the taps that found nothing
// to tap are counted.
int playScript(engine::sdl::SdlApp& window, const char* script, Totals& one) {
    Replay replay(window, one);
    std::ifstream in(script);
    std::string line;
    int missed = 0;
    while (replay.running() && std::getline(in, line)) {
        ++replay.m_line;
        if (std::getenv("REPLAY_RSS"))
            std::fprintf(
                stderr, "line %d: %ld KiB resident, peak %ld, pictures %zu KiB, scene %s\n",
                replay.m_line, statusKiB("VmRSS:"), peakKiB(),
                window.painter().pictureBytes() / 1024, window.engine().sceneName().c_str());
        if (line.empty()) continue;
        auto a = nlohmann::json::parse(line);
        auto act = a.value("do", std::string{});
        if (act == "wait") {
            replay.seconds(a["seconds"].get<double>());
        } else if (act == "frames") {
            replay.frames(a["n"].get<std::uint64_t>());
        } else if (act == "tap") {
            auto* obj = replay.object(a);
            if (!obj || !replay.tap(*obj)) ++missed;
            replay.frames(1);
        } else if (act == "choose") {
            if (auto* obj = replay.object(a))
                if (auto* d = obj->getComponent<engine::Dropdown>())
                    d->setValue(a["index"].get<int>());
            replay.frames(1);
        }
    }
    replay.seconds(1.0);
    return missed;
}

// The script's line of figures, and what the window counts of its pictures.
void printScript(engine::sdl::SdlApp& window, const char* script, const Totals& one, int missed) {
    auto over =
        std::count_if(one.frameMs.begin(), one.frameMs.end(), [](double ms) { return ms > kLate; });
    double worst =
        one.frameMs.empty() ? 0 : *std::max_element(one.frameMs.begin(), one.frameMs.end());
    std::printf(
        "{\"script\":\"%s\",\"frames\":%zu,\"over\":%ld,\"worst\":%.2f,\"scene\":\"%s\","
        "\"missed\":%d}\n",
        std::filesystem::path(script).filename().c_str(), one.frameMs.size(),
        static_cast<long>(over), worst, window.engine().sceneName().c_str(), missed);
    std::fprintf(stderr, "replay_frames: %s: %ld frames held for their pictures\n", script,
                 heldFrames(window));
    // Decodes per distinct picture over the script (1: none decoded twice), when the
    // window counts them.
    auto decodes = [](auto& a) -> std::pair<long, long> {
        if constexpr (requires { a.painter().distinctPicturesDecoded(); })
            return {static_cast<long>(a.painter().picturesDecoded()),
                    static_cast<long>(a.painter().distinctPicturesDecoded())};
        else
            return {-1, -1};
    };
    auto [decoded, distinct] = decodes(window);
    // The holds that kept a changed screen back longer than a frame, and the longest.
    const long longHolds =
        std::count_if(one.holdMs.begin(), one.holdMs.end(), [](double ms) { return ms > kLate; });
    const double longestHold =
        one.holdMs.empty() ? 0 : *std::max_element(one.holdMs.begin(), one.holdMs.end());
    std::printf(
        "{\"script\":\"%s\",\"decodes\":%ld,\"distinct\":%ld,\"held\":%ld,"
        "\"holds\":%zu,\"holds_over_frame\":%ld,\"longest_hold\":%.2f}\n",
        std::filesystem::path(script).filename().c_str(), decoded, distinct, heldFrames(window),
        one.holdMs.size(), longHolds, longestHold);
}

// The line for all the scripts; `firsts` are where each script's frames begin.
void printAll(const Totals& all, const std::vector<std::size_t>& firsts, double periodMs) {
    auto over =
        std::count_if(all.frameMs.begin(), all.frameMs.end(), [](double ms) { return ms > kLate; });
    double worst =
        all.frameMs.empty() ? 0 : *std::max_element(all.frameMs.begin(), all.frameMs.end());
    // The first frame of each game waits for nothing that was on screen: the start, which
    // bench/frames.sh measures apart. The frames after it, for what a player sees move.
    long overAfter = 0;
    double worstAfter = 0;
    for (std::size_t i = 0; i < all.frameMs.size(); ++i) {
        if (std::find(firsts.begin(), firsts.end(), i) != firsts.end()) continue;
        overAfter += all.frameMs[i] > kLate;
        worstAfter = std::max(worstAfter, all.frameMs[i]);
    }
    std::vector<double> sorted = all.frameMs;
    std::sort(sorted.begin(), sorted.end());
    double median = sorted.empty() ? 0 : sorted[sorted.size() / 2];
    const auto& gaps = all.presentGapMs;
    const long missed =
        std::count_if(gaps.begin(), gaps.end(), [&](double ms) { return ms > 1.5 * periodMs; });
    const long gapsOver33 =
        std::count_if(gaps.begin(), gaps.end(), [](double ms) { return ms > 2 * kLate; });
    const double worstGap = gaps.empty() ? 0 : *std::max_element(gaps.begin(), gaps.end());
    std::printf(
        "{\"script\":\"all\",\"frames\":%zu,\"over\":%ld,\"worst\":%.2f,"
        "\"median\":%.2f,\"peak_kib\":%ld,\"over_after_first\":%ld,\"worst_after_first\":%.2f,"
        "\"period\":%.2f,\"presents\":%zu,\"missed\":%ld,\"missed_over_33ms\":%ld,"
        "\"worst_gap\":%.2f}\n",
        all.frameMs.size(), static_cast<long>(over), worst, median, peakKiB(), overAfter,
        worstAfter, periodMs, gaps.size(), missed, gapsOver33, worstGap);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: replay_frames ASSETS WIDTHxHEIGHT SCRIPT...\n");
        return 2;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    int w = 540, h = 960;
    std::sscanf(argv[2], "%dx%d", &w, &h);
    auto storeDir = std::filesystem::temp_directory_path() /
                    ("replay_frames." + std::to_string(static_cast<long>(getpid())));
    std::filesystem::create_directories(storeDir);

    Totals all;
    std::vector<std::size_t> firsts;  // where each script's frames begin in all
    double periodMs = 1000.0 / 60;
    for (int s = 3; s < argc; ++s) {
        std::filesystem::remove_all(storeDir / "store.sqlite3");
        engine::Log log;
        log.addListener([](engine::LogLevel level, std::string_view text) {
            if (level == engine::LogLevel::Error || text.find("first frame") == 0)
                std::fprintf(stderr, "roomescape: %.*s\n", static_cast<int>(text.size()),
                             text.data());
        });
        engine::Registry registry;
        game::registerGame(registry);
        engine::sdl::DesktopOptions o;
        o.assetsDir = argv[1];
        o.store = storeDir / "store.sqlite3";
        o.language = "English";
        o.windowWidth = w;
        o.windowHeight = h;
        auto app = std::make_unique<engine::sdl::SdlApp>(registry, o, log);
        std::string error;
        if (!app->start(error)) {
            std::fprintf(stderr, "replay_frames: %s\n", error.c_str());
            return 1;
        }
        periodMs = displayPeriodMs(app->window());
        Totals one;
        int missed = playScript(*app, argv[s], one);
        printScript(*app, argv[s], one, missed);
        if (!one.frameMs.empty()) firsts.push_back(all.frameMs.size());
        all.frameMs.insert(all.frameMs.end(), one.frameMs.begin(), one.frameMs.end());
        all.layeredMs.insert(all.layeredMs.end(), one.layeredMs.begin(), one.layeredMs.end());
        all.directMs.insert(all.directMs.end(), one.directMs.begin(), one.directMs.end());
        all.presentGapMs.insert(all.presentGapMs.end(), one.presentGapMs.begin(),
                                one.presentGapMs.end());
        app.reset();
    }
    std::filesystem::remove_all(storeDir);
    printAll(all, firsts, periodMs);
    if (!all.layeredMs.empty() && !all.directMs.empty()) {
        auto figures = [](std::vector<double> ms) {
            std::sort(ms.begin(), ms.end());
            auto late = std::count_if(ms.begin(), ms.end(), [](double m) { return m > kLate; });
            return std::tuple{ms.size(), ms[ms.size() / 2], ms[ms.size() * 95 / 100],
                              static_cast<long>(late)};
        };
        auto [ln, lmed, lp95, lover] = figures(all.layeredMs);
        auto [dn, dmed, dp95, dover] = figures(all.directMs);
        std::printf(
            "{\"script\":\"all\",\"layered\":{\"frames\":%zu,\"median\":%.2f,\"p95\":%.2f,"
            "\"over\":%ld},\"direct\":{\"frames\":%zu,\"median\":%.2f,\"p95\":%.2f,"
            "\"over\":%ld}}\n",
            ln, lmed, lp95, lover, dn, dmed, dp95, dover);
    }
    return 0;
}
