// How the window's events reach the game: pointer, keys, and the window's own state.
#include <ctime>

#include "engine/backends/sdl/sdl_app.hpp"

namespace engine::sdl {

namespace {
// SDL stamps events in whole milliseconds; dividing by 1000.0 rather than 1000 keeps the fraction,
// so 1250 becomes 1.25 seconds.
double stamp(Uint32 milliseconds) {
    return milliseconds / 1000.0;
}

// The pattern expands to 30 characters for a four-digit year, well inside the buffer. That matters
// because strftime leaves the buffer's contents undefined when the text does not fit.
std::string screenshotName() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char name[64];
    std::strftime(name, sizeof name, "roomescape-%Y%m%d-%H%M%S.png", &local);
    return name;
}
}  // namespace

void SdlApp::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            endLoop();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            setPausedBy(true, m_unfocused);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            setPausedBy(false, m_unfocused);
            break;
        case SDL_WINDOWEVENT:
            handleWindow(e.window);
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            m_painter->dropTextures();
            m_needsRedraw = true;
            break;
        case SDL_KEYDOWN:
            handleKey(e.key);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
            handleMouse(e);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            handleFinger(e.tfinger);
            break;
        default:
            // The last sound ended: the sound device rests until the next.
            if (e.type == m_soundQuietEvent) m_audio.rest();
            break;
    }
}

void SdlApp::handleMouse(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (m_finger) break;
            // Kept while the button is down, so a release outside the window still arrives.
            SDL_CaptureMouse(SDL_TRUE);
            {
                PointF p =
                    windowToCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                m_pointer->press(p.x, p.y, stamp(e.button.timestamp));
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK) ||
                m_finger)
                break;
            {
                PointF p =
                    windowToCanvas(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                m_pointer->move(p.x, p.y, stamp(e.motion.timestamp));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (m_finger) break;
            SDL_CaptureMouse(SDL_FALSE);
            {
                PointF p =
                    windowToCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                m_pointer->release(p.x, p.y, stamp(e.button.timestamp));
            }
            break;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            m_dropdown.wheel(e.wheel.preciseY *
                             (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f));
            break;
        default:
            break;
    }
}

void SdlApp::handleFinger(const SDL_TouchFingerEvent& f) {
    // One finger plays; others that touch meanwhile are ignored.
    if (f.type == SDL_FINGERDOWN) {
        if (m_finger || m_pointer->pressed()) return;
        m_finger = f.fingerId;
    } else if (!m_finger || *m_finger != f.fingerId) {
        return;
    }
    PointF p = m_box.toCanvas(f.x * static_cast<float>(m_box.outputWidth),
                              f.y * static_cast<float>(m_box.outputHeight));
    double t = stamp(f.timestamp);
    if (f.type == SDL_FINGERDOWN)
        m_pointer->press(p.x, p.y, t);
    else if (f.type == SDL_FINGERMOTION)
        m_pointer->move(p.x, p.y, t);
    else {
        m_pointer->release(p.x, p.y, t);
        m_finger.reset();
    }
}

// Minimising and losing focus are separate reasons to pause. Each case changes one and passes the
// other back as it stands, so restoring a window that still lacks focus does not resume the game.
void SdlApp::handleWindow(const SDL_WindowEvent& w) {
    switch (w.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            setPausedBy(true, m_unfocused);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            setPausedBy(false, m_unfocused);
            // Set here as well because setPausedBy() returns early when the paused state stays the
            // same.
            m_needsRedraw = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            setPausedBy(m_minimised, true);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            setPausedBy(m_minimised, false);
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            m_needsRedraw = true;
            updateLetterbox();
            break;
        default:
            break;
    }
}

void SdlApp::handleKey(const SDL_KeyboardEvent& k) {
    if (k.repeat) return;
    switch (k.keysym.scancode) {
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK:
            // An open list is closed by the back key, as on a phone; the game does not see it.
            if (m_dropdown.isOpen()) {
                m_dropdown.close();
                m_pointer->cancel();
                break;
            }
            m_engine->pressBack();
            if (m_recorder) m_recorder->back();
            break;
        // Beyond what the game asks for: a focus the keys move between the controls of the
        // frontmost window or view (the engine's, as in the browser), and Return taps the
        // focused one as the mouse would.
        case SDL_SCANCODE_TAB:
            focusKey((k.keysym.mod & KMOD_SHIFT) ? KeyboardFocus::Key::Previous
                                                 : KeyboardFocus::Key::Next,
                     k.timestamp);
            break;
        case SDL_SCANCODE_RIGHT:
            focusKey(KeyboardFocus::Key::Right, k.timestamp);
            break;
        case SDL_SCANCODE_LEFT:
            focusKey(KeyboardFocus::Key::Left, k.timestamp);
            break;
        case SDL_SCANCODE_DOWN:
            focusKey(KeyboardFocus::Key::Down, k.timestamp);
            break;
        case SDL_SCANCODE_UP:
            focusKey(KeyboardFocus::Key::Up, k.timestamp);
            break;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
        case SDL_SCANCODE_SPACE:
            if (m_pointer->pressed()) break;
            focusKey(KeyboardFocus::Key::Press, k.timestamp);
            break;
        case SDL_SCANCODE_F11:
            m_platform.setFullScreen(!m_platform.system().fullScreen);
            break;
        case SDL_SCANCODE_F12: {
            auto file = m_options.screenshotDir / screenshotName();
            std::string error;
            if (screenshot(file, error))
                m_log.info("screenshot saved as " + file.string());
            else
                m_log.error("screenshot not saved: " + error);
            break;
        }
        default:
            // A letter jumps through an open list.
            if (m_dropdown.isOpen() && k.keysym.sym >= SDLK_a && k.keysym.sym <= SDLK_z) {
                m_dropdown.jumpTo(static_cast<char>(k.keysym.sym));
                m_needsRedraw = true;
            }
            break;
    }
}

void SdlApp::focusKey(KeyboardFocus::Key key, Uint32 timestamp) {
    // An open list keeps the keys to itself: they move its cursor, and a press chooses there.
    if (m_dropdown.isOpen()) {
        m_needsRedraw = true;
        if (key == KeyboardFocus::Key::Press)
            m_pointer->chooseInList(m_dropdown.cursor());
        else
            m_dropdown.moveCursor(key == KeyboardFocus::Key::Previous ||
                                          key == KeyboardFocus::Key::Left ||
                                          key == KeyboardFocus::Key::Up
                                      ? -1
                                      : 1);
        return;
    }
    if (auto at = m_focus.key(*m_engine, key)) {
        const double t = stamp(timestamp);
        m_pointer->press(at->x, at->y, t);
        m_pointer->release(at->x, at->y, t);
    }
}

// The game is paused while either reason holds. For example, minimising gives (true, false) and
// pauses; losing focus gives (true, true) and changes nothing more; restoring gives (false, true)
// and stays paused; regaining focus gives (false, false) and resumes.
void SdlApp::setPausedBy(bool minimised, bool unfocused) {
    m_minimised = minimised;
    m_unfocused = unfocused;
    bool paused = minimised || unfocused;
    // Both flags are stored before this return, since callers read them back to pass on the reason
    // they do not change. Past this point the code runs once per real change, so sound, engine and
    // recorder get no repeated pause.
    if (paused == m_paused) return;
    m_paused = paused;
    if (paused) {
        // The matching release may never arrive while the player is away. Forgetting the finger
        // also makes its later events fall through as those of a stranger.
        m_pointer->cancel();
        m_finger.reset();
    }
    m_audio.pauseAll(paused);
    m_engine->setPaused(paused);
    // A paused game may be closed by the system without a word: its last save is made durable
    // before the pause takes hold.
    if (paused) m_store->flush();
    if (m_recorder) m_recorder->pause(paused);
    if (!paused) {
        // Time away from the game is not game time.
        m_lastTick = seconds();
        // The next frame is due at once, instead of at a time set before the pause.
        m_nextFrame = m_lastTick;
        m_needsRedraw = true;
    }
}

}  // namespace engine::sdl
