#pragma once
// Resumable routines: C++20 coroutines owned by a component and resumed by the engine.
//
//   Routine Blink(Ref<Image> image) {
//       co_await WaitSeconds(0.5);      // game time: stalls while the time scale is 0
//       co_await NextFrame();
//       if (!image) co_return;          // hold handles, not pointers, across a wait
//   }
//   StartRoutine(Blink(image));
//
// A routine runs at once up to its first wait. It ends when its body returns, when its owner
// is destroyed or deactivated, when it is stopped, or when it throws (the error is logged;
// the frame goes on).
//
// Routines await routines, and get their result and how they ended:
//
//   RoutineOf<int> AskPlayer();                 // co_return 3;
//   Routine Story() {
//       Awaited<int> answer = co_await AskPlayer();
//       if (answer.Finished()) Use(*answer.value);
//   }
//
// The awaited routine runs under the awaiter's owner, at once up to its first wait. Ending
// either one ends the chain as it should: the owner destroyed or deactivated ends both;
// stopping the awaiter stops the routine it awaits; an awaited routine that is stopped or
// throws wakes its awaiter with that outcome (Stopped, Threw) at the next resume point.
//
// Routines are resumed only by the scheduler, in its frame phases, never from inside a
// listener: a tap that makes a WaitUntil condition true lets the routine go on at the next
// resume point.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

namespace engine {

using RoutineId = std::uint64_t;
class Scheduler;

enum class WaitKind : std::uint8_t {
    None,            // not waiting (just created, or running)
    GameSeconds,     // scaled game time
    UnscaledSeconds, // unscaled game time
    RealSeconds,     // real time since start-up
    NextFrame,
    EndOfFrame,
    FixedUpdate,
    Routine,   // another routine (RoutinePromise::awaiting)
    Condition, // a condition checked at each resume point of the frame
    Woken,     // woken from outside: resumes at the next resume point
};

// How an awaited routine ended.
enum class RoutineEnd : std::uint8_t { Finished, Stopped, Threw };

template <class T> struct Awaited {
    RoutineEnd end = RoutineEnd::Stopped;
    std::optional<T> value; // set when it finished
    bool Finished() const { return end == RoutineEnd::Finished; }
};
template <> struct Awaited<void> {
    RoutineEnd end = RoutineEnd::Stopped;
    bool Finished() const { return end == RoutineEnd::Finished; }
};

namespace detail {

// What the scheduler reads and writes in every routine's promise, whatever it returns.
struct RoutinePromiseBase {
    WaitKind wait = WaitKind::None;
    double until = 0;
    std::uint64_t suspendedFrame = 0;
    std::exception_ptr error;
    std::function<bool()> condition; // WaitKind::Condition
    Scheduler* scheduler = nullptr;  // set when the scheduler takes the routine
    RoutineId id = 0;
    RoutineId awaiting = 0;        // WaitKind::Routine: the routine awaited
    RoutineEnd* endSlot = nullptr; // an awaiter's outcome, in the awaiter's frame
    void* resultSlot = nullptr;    // an awaiter's std::optional<T>, in its frame

    // Suspended at first so that the scheduler owns the routine before any of it runs.
    std::suspend_always initial_suspend() noexcept { return {}; }
    // Suspended at the end so that the scheduler sees done() and destroys the frame.
    std::suspend_always final_suspend() noexcept { return {}; }
    void unhandled_exception() { error = std::current_exception(); }
};

template <class T> struct RoutinePromise : RoutinePromiseBase {
    void return_value(T value) {
        if (resultSlot) {
            *static_cast<std::optional<T>*>(resultSlot) = std::move(value);
        }
    }
};
template <> struct RoutinePromise<void> : RoutinePromiseBase {
    void return_void() {}
};

// A routine frame handed to the scheduler, whatever its result type.
struct RoutineFrame {
    std::coroutine_handle<> handle;
    RoutinePromiseBase* promise = nullptr;
    explicit operator bool() const { return static_cast<bool>(handle); }
};

// Starts `child` under the awaiter's owner; false when it already ended (resume at once).
bool AwaitRoutine(RoutinePromiseBase& awaiter, RoutineFrame child);
void SuspendOn(RoutinePromiseBase& promise, WaitKind kind, double seconds);

} // namespace detail

template <class T> class [[nodiscard]] RoutineOf {
public:
    struct promise_type : detail::RoutinePromise<T> {
        RoutineOf get_return_object() {
            return RoutineOf(std::coroutine_handle<promise_type>::from_promise(*this));
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    RoutineOf() = default;
    RoutineOf(RoutineOf&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    RoutineOf& operator=(RoutineOf&& other) noexcept {
        if (this != &other) {
            Reset();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    RoutineOf(const RoutineOf&) = delete;
    RoutineOf& operator=(const RoutineOf&) = delete;
    ~RoutineOf() { Reset(); }

    // Hands the coroutine frame to the scheduler.
    detail::RoutineFrame Release() {
        Handle h = std::exchange(handle, {});
        return {h, h ? &h.promise() : nullptr};
    }
    bool IsValid() const { return static_cast<bool>(handle); }

    struct Awaiter {
        RoutineOf child;
        Awaited<T> outcome;

        // A routine that was never made (or already handed over) counts as stopped.
        bool await_ready() const noexcept { return !child.IsValid(); }
        template <class P> bool await_suspend(std::coroutine_handle<P> awaiter) {
            auto& promise = child.handle.promise();
            promise.endSlot = &outcome.end;
            if constexpr (!std::is_void_v<T>) {
                promise.resultSlot = &outcome.value;
            }
            return detail::AwaitRoutine(awaiter.promise(), child.Release());
        }
        Awaited<T> await_resume() { return std::move(outcome); }
    };
    Awaiter operator co_await() && { return Awaiter{std::move(*this), {}}; }

private:
    explicit RoutineOf(Handle h) : handle(h) {}
    void Reset() {
        if (handle) {
            handle.destroy();
            handle = {};
        }
    }
    Handle handle;
};

using Routine = RoutineOf<void>;

// The awaitables. Each records what the routine waits for; the scheduler resumes it.
struct WaitAwaiter {
    WaitKind kind;
    double seconds;

    bool await_ready() const noexcept { return false; }
    template <class P> void await_suspend(std::coroutine_handle<P> h) const noexcept {
        detail::SuspendOn(h.promise(), kind, seconds);
    }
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

// Until `condition` holds: checked at once, then at each frame's timed resume point. The
// condition runs on the main thread; let it read handles, not pointers. A throw from it ends
// the routine (logged).
struct ConditionAwaiter {
    std::function<bool()> condition;

    bool await_ready() const { return condition && condition(); }
    template <class P> void await_suspend(std::coroutine_handle<P> h) {
        detail::SuspendOn(h.promise(), WaitKind::Condition, 0);
        h.promise().condition = std::move(condition);
    }
    void await_resume() const noexcept {}
};
inline ConditionAwaiter WaitUntil(std::function<bool()> condition) {
    return {std::move(condition)};
}

} // namespace engine
