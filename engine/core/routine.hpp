#pragma once
// A routine is a coroutine that the engine resumes once per frame: `co_await NextFrame{};`
// waits for the next frame. The browser build's standard library has the coroutine support
// only under <experimental/coroutine>, so both spellings are served here.
#if __has_include(<coroutine>) && !defined(RE_EXPERIMENTAL_COROUTINES)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
// Clang 14 warns at every coroutine that the experimental spelling will go; it is the only
// one this standard library has.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
#endif
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::coro
#endif
#include <exception>
#include <utility>

namespace engine {

class Routine final {
  public:
    struct promise_type {
        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        // The first step runs at once, inside the call that starts the routine.
        coro::suspend_never initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };

    Routine() = default;
    explicit Routine(coro::coroutine_handle<promise_type> h) : m_handle(h) {}
    Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            m_handle = std::exchange(o.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool done() const { return !m_handle || m_handle.done(); }
    void resume() {
        if (!done()) m_handle.resume();
    }

  private:
    void reset() {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }
    coro::coroutine_handle<promise_type> m_handle;
};

// Awaited inside a routine: suspends until the engine's next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
};

}  // namespace engine
