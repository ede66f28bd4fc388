#pragma once
// The clocks. The backend advances them once per frame: virtually (fixed 1/60 s frames) when
// headless, from the real clock in the window.

#include <cstdint>

namespace engine {

struct TimeState {
    double gameTime = 0;
    double unscaledTime = 0;
    double realTime = 0;
    double deltaTime = 0;
    double unscaledDeltaTime = 0;
    double timeScale = 1;
    double fixedTime = 0;
    double wallClock = 0; // keeps running across a restart, like a device clock
    std::uint64_t frameCount = 0;
};

class Time {
public:
    static double GameTime() { return state.gameTime; }         // scaled, since start-up
    static double UnscaledTime() { return state.unscaledTime; } // unscaled game time
    static double RealTime() { return state.realTime; }         // real time since start-up
    static double DeltaTime() { return state.deltaTime; }       // scaled frame delta
    static double UnscaledDeltaTime() { return state.unscaledDeltaTime; }
    static double TimeScale() { return state.timeScale; }
    static void SetTimeScale(double scale);
    static std::uint64_t FrameCount() { return state.frameCount; }
    static constexpr double fixedDeltaTime = 0.02;
    static double FixedTime() { return state.fixedTime; }

    // The device's wall clock in seconds since 1 January 1970, local time.
    static double WallClock() { return state.wallClock; }

    // Seconds of unscaled time until the game clock reaches `gameTime` at today's time scale:
    // 0 when it has, infinity while time stands still.
    static double UnscaledUntil(double gameTime);

    // Driven by the engine. `idleSeconds` of `realDelta` were slept on purpose (a window
    // waiting through a still screen): they count in full, only the rest is clamped.
    static void BeginFrame(double realDelta, double idleSeconds = 0);
    static void AdvanceRealTimeOnly(double seconds); // idle time without frames
    static void SetWallClock(double secondsSinceEpochLocal) {
        state.wallClock = secondsSinceEpochLocal;
    }
    static void MoveWallClock(double seconds) { state.wallClock += seconds; }
    static void Reset();

private:
    friend class Engine;
    static inline TimeState state;
};

} // namespace engine
