#include "engine/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Time::SetTimeScale(double scale) {
    state.timeScale = std::isfinite(scale) ? std::max(0.0, scale) : 1.0;
}

void Time::BeginFrame(double realDelta) {
    // A frame never claims more than a quarter second, so a stall (a debugger, a window drag)
    // does not fire every timer at once.
    const double delta = std::clamp(realDelta, 0.0, 0.25);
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
