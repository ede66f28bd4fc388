/*
 * Drives FramePacer with made-up timestamps, so no test really sleeps. Each frame runs BeginFrame,
 * EndFrame and then WaitBefore, and the returned wait is measured from that frame's BeginFrame.
 * Vsync, hiding and unchanged screens alter the wait.
 */
#ifdef KISAH_HAVE_SDL

#include "backend/sdl/FramePacer.h"

#include <gtest/gtest.h>

namespace {

using backend::FramePacer;
constexpr double frame = FramePacer::frameInterval;

TEST(FramePacer, WithoutVsyncFramesAreCappedAtSixtyASecond) {
    FramePacer pacer;
    EXPECT_DOUBLE_EQ(pacer.BeginFrame(10.0), frame); // the first frame claims one interval
    pacer.EndFrame(true, 10.004);
    // 4 ms of the interval have passed since BeginFrame(10.0), so only the rest is waited.
    EXPECT_NEAR(pacer.WaitBefore(10.004), frame - 0.004, 1e-9);
    EXPECT_DOUBLE_EQ(pacer.WaitBefore(10.5), 0); // a slow frame does not wait
    EXPECT_NEAR(pacer.BeginFrame(10.02), 0.02, 1e-9);
}

TEST(FramePacer, VsyncWaitsInThePresentButAnUnchangedScreenStillWaitsHere) {
    FramePacer pacer;
    pacer.SetVsync(true);
    pacer.BeginFrame(1.0);
    pacer.EndFrame(true, 1.016);
    // 16 ms is a little short of a sixtieth of a second, yet the wait is exactly 0 because the
    // present did the pacing.
    EXPECT_DOUBLE_EQ(pacer.WaitBefore(1.016), 0);
    pacer.BeginFrame(1.017);
    pacer.EndFrame(false, 1.018); // nothing presented: nothing waited
    EXPECT_NEAR(pacer.WaitBefore(1.018), frame - 0.001, 1e-9);
}

TEST(FramePacer, VsyncThatDoesNotWaitIsNoLongerTrusted) {
    FramePacer pacer;
    pacer.SetVsync(true);
    double now = 0;
    bool distrusted = false;
    int frames = 0;
    // The bound of 100 ends the loop even if EndFrame never returns true.
    while (!distrusted && frames < 100) {
        pacer.BeginFrame(now);
        now += 0.001; // presents return at once
        distrusted = pacer.EndFrame(true, now);
        ++frames;
    }
    EXPECT_TRUE(distrusted);
    EXPECT_EQ(frames, 30);
    EXPECT_FALSE(pacer.VsyncTrusted());
    EXPECT_GT(pacer.WaitBefore(now), 0.01);
}

TEST(FramePacer, AHiddenWindowStepsTenTimesASecond) {
    FramePacer pacer;
    pacer.SetVsync(true);
    pacer.BeginFrame(5.0);
    pacer.SetHidden(true);
    pacer.EndFrame(false, 5.001);
    EXPECT_NEAR(pacer.WaitBefore(5.001), 0.099, 1e-9);
}

TEST(FramePacer, AStillScreenStepsFifteenTimesASecondUntilItChangesOrInputArrives) {
    FramePacer pacer;
    double now = 0;
    // Plays one frame with 1 ms of work and returns its full length; it hides the constant of the
    // same name.
    auto frame = [&](bool presented) {
        pacer.BeginFrame(now);
        pacer.EndFrame(presented, now + 0.001);
        const double wait = pacer.WaitBefore(now + 0.001);
        now += 0.001 + wait;
        return wait + 0.001;
    };
    // Starting at 1 leaves the frame that reaches the limit to the check after the loop.
    for (int i = 1; i < FramePacer::stillFramesBeforeSlowing; ++i) {
        ASSERT_NEAR(frame(false), FramePacer::frameInterval, 1e-9) << "unchanged frame " << i;
    }
    EXPECT_NEAR(frame(false), FramePacer::stillInterval, 1e-9);
    // The step after a still wait claims the whole real time since the last one.
    EXPECT_NEAR(pacer.BeginFrame(now), FramePacer::stillInterval, 1e-9);
    pacer.EndFrame(false, now + 0.001);
    pacer.Wake(); // a click
    EXPECT_NEAR(pacer.WaitBefore(now + 0.001), FramePacer::frameInterval - 0.001, 1e-9);
    // Wake started the count afresh, so the screen must go still again first.
    for (int i = 0; i < FramePacer::stillFramesBeforeSlowing; ++i) {
        frame(false);
    }
    EXPECT_NEAR(frame(true), FramePacer::frameInterval, 1e-9) << "a changed picture";
}

} // namespace

#endif
