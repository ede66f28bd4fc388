/*
 * Measures frame times and decides how long to wait before the next frame; the caller runs
 * WaitBefore, BeginFrame and EndFrame in turn, on one clock.
 */
#include "backend/sdl/FramePacer.h"

#include <algorithm>

namespace backend {

double FramePacer::BeginFrame(double now) {
    const double delta = started ? std::max(0.0, now - frameStart) : frameInterval;
    started = true;
    frameStart = now;
    return delta;
}

bool FramePacer::EndFrame(bool presented, double now) {
    lastPresented = presented;
    stillFrames = presented ? 0 : std::min(stillFrames + 1, stillFramesBeforeSlowing);
    if (!presented || !VsyncTrusted() || hidden) {
        return false;
    }
    // A present counts as fast when the frame ends within 8.3 ms of its start; one slower present
    // restarts the count.
    fastPresents = now - frameStart < frameInterval * 0.5 ? fastPresents + 1 : 0;
    if (fastPresents >= 30) {
        vsyncDistrusted = true;
        return true;
    }
    return false;
}

double FramePacer::WaitBefore(double now) const {
    if (!started) {
        return 0;
    }
    if (hidden) {
        return std::max(0.0, frameStart + hiddenInterval - now);
    }
    if (lastPresented && VsyncTrusted()) {
        return 0;
    }
    const double interval = Still() ? stillInterval : frameInterval;
    return std::max(0.0, frameStart + interval - now);
}

} // namespace backend
