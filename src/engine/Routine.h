#pragma once
// Resumable routines: C++20 coroutines owned by a component and resumed by the engine.
//
//   Routine Blink(Image& image) {
//       co_await WaitSeconds(0.5);      // game time: stalls while the time scale is 0
//       co_await NextFrame();
//   }
//   StartRoutine(Blink(*image));
//
// A routine runs at once up to its first wait. It ends when its body returns, when its owner
// is destroyed or deactivated, or when it throws (the error is logged; the frame goes on).

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

using RoutineId = std::uint64_t;

enum class WaitKind : std::uint8_t {
    None,            // not waiting (just created, or running)
    GameSeconds,     // scaled game time
    UnscaledSeconds, // unscaled game time
    RealSeconds,     // real time since start-up
    NextFrame,
    EndOfFrame,
    FixedUpdate,
};

class [[nodiscard]] Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0;
        std::uint64_t suspendedFrame = 0;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        // Suspended at first so that the scheduler owns the routine before any of it runs.
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Suspended at the end so that the scheduler sees done() and destroys the frame.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // Hands the coroutine frame to the scheduler.
    Handle Release() { return std::exchange(handle, {}); }
    bool IsValid() const { return static_cast<bool>(handle); }

private:
    explicit Routine(Handle h) : handle(h) {}
    void Reset() {
        if (handle) {
            handle.destroy();
            handle = {};
        }
    }
    Handle handle;
};

// The awaitables. Each records what the routine waits for; the scheduler resumes it.
struct WaitAwaiter {
    WaitKind kind;
    double seconds;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Game time; a 0-second wait resumes on the next frame.
inline WaitAwaiter WaitSeconds(double s) {
    return {WaitKind::GameSeconds, s};
}
inline WaitAwaiter WaitUnscaledSeconds(double s) {
    return {WaitKind::UnscaledSeconds, s};
}
inline WaitAwaiter WaitRealSeconds(double s) {
    return {WaitKind::RealSeconds, s};
}
inline WaitAwaiter NextFrame() {
    return {WaitKind::NextFrame, 0};
}
inline WaitAwaiter EndOfFrame() {
    return {WaitKind::EndOfFrame, 0};
}
inline WaitAwaiter NextFixedUpdate() {
    return {WaitKind::FixedUpdate, 0};
}

} // namespace engine
