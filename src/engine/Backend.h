#pragma once
// What runs the engine: the headless backend (virtual clocks, no window) or the SDL window.

#include "engine/Geometry.h"

#include <string>

namespace engine {

class Engine;
class Button;
namespace ui {
enum class PointerPhase;
}

class Backend {
public:
    virtual ~Backend() = default;

    virtual bool IsHeadless() const = 0;
    // A session's engine is made (once per run): the window wires its wake-ups.
    virtual void Attach(Engine& /*engine*/) {}
    // Reads input into the engine; false once the user closed the window.
    virtual bool PumpEvents(Engine& engine) = 0;
    // Seconds that the next frame covers: 1/60 headless, the real time passed in a window.
    virtual double NextFrameDelta() = 0;
    // Of those, the seconds the window slept on purpose through a still screen.
    virtual double IdleSleep() const { return 0; }
    virtual void Present(Engine& engine) = 0;
    // Clicks a button as a user would: headless straight on it, in a window with a pointer
    // event at its place on screen (so hit-testing is exercised).
    virtual void InjectClick(Engine& engine, Button& button) = 0;
    // A pointer goes down, moves or goes up at a canvas point, as a user's finger would
    // (scripted drags): headless straight into the pointer tracker, in a window as events.
    virtual void InjectPointer(Engine& engine, ui::PointerPhase phase, Vec2 canvasPoint) = 0;
    virtual bool Screenshot(Engine& /*engine*/, const std::string& /*file*/, std::string& error) {
        error = "screenshots need the window";
        return false;
    }
    // Waits until the next frame is due (the window paces frames; headless does not wait).
    // On a still screen the window may also sleep until the engine has something due, input
    // arrives or work is posted, but never longer than `longestSleep` seconds: the game's
    // own loop passes infinity, a script that asks for frames 0 and one that waits the time
    // it waits.
    virtual void WaitForNextFrame(double longestSleep = 0) { (void)longestSleep; }

    // Whether this frame may be shown. A scene that loaded during it has been woken but has
    // not run its start steps, so it would show its authored look (the game-over screen's
    // default picture, balances of 0): the previous frame stays up one frame more, and the
    // first frame of every screen shows that screen. The very first frame is always shown.
    bool ShowsFrame(const Engine& engine) const;
    // The scene of the last frame shown ("" before the first), for scripts.
    const std::string& ShownScene() const { return shownScene; }

protected:
    void RecordShown(const Engine& engine);

private:
    std::string shownScene;
    bool shownOnce = false;
};

} // namespace engine
