#pragma once
// Playing without a pointer: Tab and the arrow keys move a visible focus over the buttons a
// tap could reach now (active, interactable and on top at their middle, so nothing behind a
// dialog), in reading order, top to bottom and left to right; Enter presses the focused one as
// a tap would. Down, Right and Tab go forwards, Up and Left back, round at either end. V
// switches the reading voice on any screen. The focus is the keyboard's own: it never moves
// the wardrobe's selected thumbnail, nor follows it.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Service.h"
#include "engine/Signal.h"

#include <string>
#include <vector>

namespace engine {
class Button;
}

namespace game {

class KeyboardFocus : public engine::Component, public engine::Service<KeyboardFocus> {
public:
    void Awake() override;
    void Update() override;
    double NextUpdateDue() const override { return never; } // follows keys only

    // The button with the focus, or null.
    engine::Button* Focused() const { return focused.Get(); }
    std::string FocusedPath() const;
    // Forwards (+1) or back (-1) over the buttons on screen now; the first key picks the first
    // (or, going back, the last).
    void Move(int step);
    void Press();
    // Gives the focus to the button (null takes it away), as a move would, and reads it.
    void FocusOn(engine::Button* button);
    // A screen that replaces its buttons (the story's menu) hands the focus on with this, so
    // a player on the keyboard keeps it; a player on the pointer (no focus) is left alone.
    static void HandOn(engine::Button* button);

    // Raised with the step before the focus moves, so a list that scrolls (the story's menu)
    // can bring the next button in first.
    static engine::Signal<KeyboardFocus, int> beforeMove;

    // The buttons a tap could reach now, in reading order.
    static std::vector<engine::Button*> Reachable();

private:
    engine::Ref<engine::Button> focused;
    engine::Ref<engine::Object> ring;
};

} // namespace game
