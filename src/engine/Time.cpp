#include "engine/Time.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

void Time::SetTimeScale(double scale) {
    state.timeScale = std::isfinite(scale) ? std::max(0.0, scale) : 1.0;
}

double Time::UnscaledUntil(double gameTime) {
    const double left = gameTime - state.gameTime;
    if (left <= 0) {
        return 0;
    }
    return state.timeScale > 0 ? left / state.timeScale : std::numeric_limits<double>::infinity();
}

void Time::BeginFrame(double realDelta, double idleSeconds) {
    // A frame never claims more than a quarter second beyond the time slept on purpose, so a
    // stall (a debugger, a window drag) does not fire every timer at once, while a still
    // screen that slept until its next timer finds that timer due.
    const double idle = std::clamp(idleSeconds, 0.0, std::max(0.0, realDelta));
    const double delta = idle + std::clamp(realDelta - idle, 0.0, 0.25);
    ++state.frameCount;
    state.realTime += realDelta;
    state.wallClock += realDelta;
    state.unscaledDeltaTime = delta;
    state.unscaledTime += delta;
    state.deltaTime = delta * state.timeScale;
    state.gameTime += state.deltaTime;
}

void Time::AdvanceRealTimeOnly(double seconds) {
    state.realTime += std::max(0.0, seconds);
    state.wallClock += std::max(0.0, seconds);
}

void Time::Reset() {
    const double wallClock = state.wallClock;
    state = TimeState{};
    state.wallClock = wallClock;
}

} // namespace engine
