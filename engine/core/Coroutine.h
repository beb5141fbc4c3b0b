#pragma once
#include <coroutine>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace engine {

class Component;

namespace detail {
enum class WaitKind : uint8_t { None, NextFrame, GameTime, RealTime, FixedStep, Until };

// One running routine as the scheduler sees it; nested routines share their root's entry.
struct RoutineEntry {
    uint64_t id = 0;
    Component* owner = nullptr;
    std::coroutine_handle<> root;
    std::coroutine_handle<> current; // innermost routine, the one to resume
    WaitKind wait = WaitKind::None;
    double until = 0;
    uint64_t frame = 0; // frame in which the wait began; a wait always lasts into a later frame
    bool (*pred)(void*) = nullptr;
    void* predContext = nullptr;
    bool predWanted = true;
    bool done = false;
    bool running = false;
    bool stopRequested = false;

    void WaitFor(WaitKind kind, double untilTime = 0);
};
} // namespace detail

// The return type of a timed routine: `Routine Blink() { co_await WaitForSeconds(1); ... }`.
// Start it with Component::StartCoroutine, or co_await it inside another routine to run it to its end.
class Routine {
public:
    struct promise_type {
        detail::RoutineEntry* entry = nullptr;
        std::coroutine_handle<> continuation;
        bool failed = false;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle Release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

    struct NestedAwaiter {
        Handle inner;
        bool await_ready() const noexcept { return !inner || inner.done(); }
        std::coroutine_handle<> await_suspend(Handle outer) noexcept {
            inner.promise().entry = outer.promise().entry;
            inner.promise().continuation = outer;
            outer.promise().entry->current = inner;
            return inner;
        }
        void await_resume() const noexcept {}
    };
    // Runs the nested routine inside this one; this one goes on when it ends.
    NestedAwaiter operator co_await() & { return NestedAwaiter{handle_}; }
    NestedAwaiter operator co_await() && { return NestedAwaiter{handle_}; }

private:
    Handle handle_;
};

// Identifies a started routine for StopCoroutine.
struct Coroutine {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

namespace detail {
struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};
} // namespace detail

// Waits the given game-time seconds (stands still while the time scale is 0).
struct WaitForSeconds : detail::WaitBase {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
    void await_suspend(Routine::Handle h) const;
};
// Waits the given real-time seconds, whatever the time scale.
struct WaitForSecondsRealtime : detail::WaitBase {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
    void await_suspend(Routine::Handle h) const;
};
// Waits until the next frame's routine phase.
struct NextFrame : detail::WaitBase {
    void await_suspend(Routine::Handle h) const { h.promise().entry->WaitFor(detail::WaitKind::NextFrame); }
};
// Waits until after the next physics step.
struct WaitForFixedUpdate : detail::WaitBase {
    void await_suspend(Routine::Handle h) const { h.promise().entry->WaitFor(detail::WaitKind::FixedStep); }
};

// Goes on at once when the predicate already holds; otherwise checks it once per frame.
template <class F>
struct WaitUntil : detail::WaitBase {
    explicit WaitUntil(F f, bool wanted = true) : predicate(std::move(f)), wanted_(wanted) {}
    F predicate;
    bool wanted_;
    bool await_ready() const { return static_cast<bool>(const_cast<F&>(predicate)()) == wanted_; }
    void await_suspend(Routine::Handle h) {
        auto* e = h.promise().entry;
        e->pred = [](void* p) { return static_cast<bool>((*static_cast<F*>(p))()); };
        e->predContext = &predicate;
        e->predWanted = wanted_;
        e->WaitFor(detail::WaitKind::Until);
    }
};
// Waits while the predicate holds.
template <class F>
struct WaitWhile : WaitUntil<F> {
    explicit WaitWhile(F f) : WaitUntil<F>(std::move(f), false) {}
};

} // namespace engine
