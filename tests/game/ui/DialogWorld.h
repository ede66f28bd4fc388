#pragma once
// A small world for dialog and toast tests: a service holder with the dialog controller and
// the toast, dialog templates on a test animation controller (opening 0.2 s, hiding 0.1 s),
// and two scenes with a "DialogRoot" and a dimming overlay.

#include "game/kit/Toast.h"
#include "game/ui/DialogController.h"
#include "support/TestWorld.h"

#include <string>

namespace dialog_test {

class DialogWorld {
public:
    static constexpr double openSeconds = 0.2;
    static constexpr double hideSeconds = 0.1;

    // Adds the content; `templates` replaces the controller's table when given.
    explicit DialogWorld(const std::string& templates = {});

    engine::Engine& Boot();
    void Frames(int count) { world.Frames(count); }
    void Seconds(double seconds) { world.Seconds(seconds); }
    testing_support::TestWorld& World() { return world; }

    game::DialogController& Controller() const;
    game::Toast& Toasts() const;
    // The kinds on the stack, bottom first ("Shop,Ok"), or "none".
    std::string StackKinds() const;
    // Shows a dialog of the kind and lets its opening animation end.
    game::Dialog* ShowAndSettle(game::DialogType kind, game::DialogShow policy);
    bool OverlayOn();
    void PressBack();

private:
    testing_support::TestWorld world;
};

} // namespace dialog_test
