// The desktop game's frame loop and its pacing: waiting for input until the next frame is
// due, sleeping while nothing moves, and what each frame runs.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/backends/sdl/sdl_app.hpp"
#include "engine/backends/sdl/system_probe.hpp"
#include "engine/store/async_store.hpp"

namespace engine::sdl {

namespace {
constexpr double kMaxFrameTime = 0.1;          // a stall must not make the game jump ahead
constexpr double kNetworkCheckInterval = 2.0;  // seconds between looks at the interfaces
constexpr double kPausedWait = 0.5;            // how long a paused game sleeps per pass
// Frames in a row that change nothing before the loop sleeps: what a frame changed (a flag,
// the network) may show only on the next one or two, through the components that follow it.
constexpr int kQuietFramesBeforeSleep = 3;
}  // namespace

void SdlApp::startClocks(double now) {
    m_nextFrame = now;
    m_nextNetworkCheck = now + kNetworkCheckInterval;
}

void SdlApp::run() {
    while (step()) {
    }
}

bool SdlApp::step() {
    if (m_done) return false;
    double now = seconds();
    double wait = m_paused ? kPausedWait : m_nextFrame - now;
    if (!m_paused && m_idleUntil >= 0) wait = std::min(m_idleUntil, m_nextNetworkCheck) - now;
    if (m_quitAt >= 0) wait = std::min(wait, m_quitAt - now);
    SDL_Event event;
    // Whole milliseconds, at most a day: SDL takes an int.
    int timeout = static_cast<int>(std::ceil(std::clamp(wait, 0.0, 86400.0) * 1000));
    bool pictures = false;
    if (timeout > 0 ? SDL_WaitEventTimeout(&event, timeout) : SDL_PollEvent(&event)) {
        pictures = event.type == m_pictureEvent;
        handle(event);
        while (!m_done && SDL_PollEvent(&event)) {
            pictures = pictures || event.type == m_pictureEvent;
            handle(event);
        }
        m_eventsSinceFrame = true;
    }
    now = seconds();
    if (m_idleUntil >= 0 &&
        (m_eventsSinceFrame || now >= std::min(m_idleUntil, m_nextNetworkCheck))) {
        // Woken: by input, the next deadline or a look at the network. The frame runs now.
        m_idleUntil = -1;
        m_slept = true;
        m_nextFrame = std::min(m_nextFrame, now);
    }
    // A frame held for its pictures runs again as soon as a decoder is done.
    if (m_holding && pictures) m_nextFrame = std::min(m_nextFrame, now);
    if (m_quitAt >= 0 && now >= m_quitAt) endLoop();
    if (m_done) return false;
    if (m_paused) {
        // A pause stops game time, asleep or not: the next frame's step is clamped to
        // kMaxFrameTime like any other.
        m_slept = false;
        m_idleUntil = -1;
        m_quietFrames = 0;
        // Nothing runs, but an uncovered window still shows the last frame.
        if (m_needsRedraw) {
            listFrame();
            drawFrame();
        }
        return true;
    }
    if (m_idleUntil < 0 && now >= m_nextFrame) runFrame(now);
    return !m_done;
}

void SdlApp::runFrame(double now) {
    const double began = seconds();
    const double dt = frameStep(now);
    bool outside = std::exchange(m_eventsSinceFrame, false);
    // What the writer thread has stored (or failed to) since the last frame.
    m_store->deliverResults();
    updateLetterbox();
    m_engine->tick(dt);
    m_phases.ticked = seconds();
    ++m_framesRun;
    if (m_recorder) m_recorder->frame();
    if (m_engine->quitRequested() || m_platform.quitRequested()) {
        endLoop();
        return;
    }
    if (now >= m_nextNetworkCheck && lookAtNetwork(now)) outside = true;
    const bool differs = showFrame(began);
    mayNextSleep(now, outside || differs);
    if (m_phases.threshold >= 0) traceFrame(began, differs);
    // Behind by more than a frame (a stall): start counting afresh rather than catch up.
    m_nextFrame += m_period;
    if (m_nextFrame < now) m_nextFrame = now + m_period;
}

double SdlApp::frameStep(double now) {
    // After a sleep the game time catches up with the whole wait in one step, as the frames
    // it slept through would have: nothing moved meanwhile and nothing fell due before its end.
    double dt = m_lastTick < 0 ? m_period
                : m_slept      ? std::max(now - m_lastTick, 0.0)
                               : std::clamp(now - m_lastTick, 0.0, kMaxFrameTime);
    m_lastTick = now;
    m_slept = false;
    return dt;
}

bool SdlApp::lookAtNetwork(double now) {
    bool reachable = networkReachable();
    const bool changed = reachable != m_platform.system().networkReachable;
    m_platform.system().networkReachable = reachable;
    m_platform.pages().reap();
    m_nextNetworkCheck = now + kNetworkCheckInterval;
    return changed;
}

void SdlApp::mayNextSleep(double now, bool changed) {
    const bool busy = changed || m_pointer->pressed() || m_finger || m_dropdown.isOpen() ||
                      m_recorder || (m_writer && m_writer->handingOver()) ||
                      m_engine->sceneChangeWaiting();
    m_quietFrames = busy ? 0 : m_quietFrames + 1;
    if (m_quietFrames < kQuietFramesBeforeSleep) return;
    double still = m_engine->stillFor();
    if (still >= Component::kStill)
        m_idleUntil = Component::kStill;
    else if (still > 2 * m_period)
        m_idleUntil = now + still;
}

void SdlApp::traceFrame(double began, bool differs) {
    const double end = seconds();
    auto ms = [](double from, double to) { return (to - from) * 1000; };
    if (!(ms(began, end) > m_phases.threshold)) return;
    std::fprintf(stderr,
                 "roomescape: frame %llu (%s, %s) took %.2f ms: tick %.2f, list %.2f, "
                 "prepare %.2f, draw %.2f, present %.2f, rest %.2f; %zu items, texts "
                 "shaped %llu, pictures decoded %zu; layer %s (%zu items)\n",
                 static_cast<unsigned long long>(m_framesRun), m_engine->sceneName().c_str(),
                 !differs    ? "unchanged"
                 : m_holding ? "held"
                             : "drawn",
                 ms(began, end), ms(began, m_phases.ticked), ms(m_phases.ticked, m_phases.listed),
                 ms(m_phases.listed, m_phases.prepared), ms(m_phases.prepared, m_phases.drawn),
                 ms(m_phases.drawn, m_phases.presented), ms(m_phases.presented, end),
                 m_frame.items.size(),
                 static_cast<unsigned long long>(m_painter->textsShaped() - m_phases.shaped),
                 m_painter->picturesDecoded() - m_phases.decoded,
                 m_painter->layersComposed() != m_phases.composed     ? "composed"
                 : m_painter->framesFromLayer() != m_phases.fromLayer ? "copied"
                                                                      : "not used",
                 m_painter->layerItems());
}

}  // namespace engine::sdl
