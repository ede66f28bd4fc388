#pragma once
// When the next frame may start. With vsync the present call itself waits for the display;
// otherwise, and whenever a frame presented nothing (an unchanged screen), frames are capped
// at 60 per second. Some displays accept vsync and do not wait (virtual X servers): after a
// run of presents much faster than the display, vsync is no longer trusted. A hidden window
// steps at 10 frames per second. A screen that has not changed for half a second (a menu, a
// map, a story line waiting for a tap) steps at 15 frames per second until it changes again
// or input arrives: each step still takes the real time since the last one (far below the
// quarter-second clamp), so game time and timers keep their pace, a timer firing at most one
// still step (67 ms) after it is due. Times are seconds on any steady clock.

namespace backend {

class FramePacer {
public:
    static constexpr double frameInterval = 1.0 / 60.0;
    static constexpr double hiddenInterval = 1.0 / 10.0;
    static constexpr double stillInterval = 1.0 / 15.0;
    static constexpr int stillFramesBeforeSlowing = 30;

    void SetVsync(bool on) { vsync = on; }
    bool VsyncTrusted() const { return vsync && !vsyncDistrusted; }
    void SetHidden(bool value) { hidden = value; }
    // Input arrived: back to the full pace at once.
    void Wake() { stillFrames = 0; }
    bool Still() const { return stillFrames >= stillFramesBeforeSlowing; }

    // A frame starts now: the seconds since the previous one (one interval for the first).
    double BeginFrame(double now);
    // After the frame: whether it presented an image. True when vsync just became untrusted.
    bool EndFrame(bool presented, double now);
    // Seconds to wait before the next frame.
    double WaitBefore(double now) const;

private:
    bool vsync = false;
    bool vsyncDistrusted = false;
    bool hidden = false;
    bool started = false;
    bool lastPresented = false;
    double frameStart = 0;
    int fastPresents = 0;
    int stillFrames = 0; // frames in a row that presented nothing
};

} // namespace backend
