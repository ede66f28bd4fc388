/*
 * Registers the content that dialog and toast tests run on: animation clips, two animator
 * controllers, a holder template with the dialog controller and the toast, dialog templates and
 * three scenes. The constructor registers this content without starting the engine, so a test can
 * add or replace pieces through World() before it boots. After the boot, Controller() and Toasts()
 * look the components up through their static instance pointers. StackKinds() and ShowAndSettle()
 * go through Controller(), so they also throw while no controller exists.
 */
#include "game/ui/DialogWorld.h"

#include "engine/Application.h"
#include "engine/Object.h"
#include "engine/ui/Image.h"
#include "game/ui/DialogOverlay.h"

#include <gtest/gtest.h>

namespace dialog_test {
namespace {

// The nulls hold places open so that the named templates keep fixed positions, counted from 0:
// quit at 2, yes/no at 5, ok at 6, plain at 7 and 16, rate at 13. Removing a null shifts
// everything after it.
const char* defaultTable =
    R"([null, null, "d/Quit", null, null, "d/YesNo", "d/Ok", "d/Plain", null, null,
                              null, null, null, "d/Rate", null, null, "d/Plain"])";

// The title is pasted into the JSON unescaped, so it must not hold quotes or backslashes. The
// overlay's image starts disabled, which makes OverlayOn() false until something enables it.
std::string Scene(const char* title) {
    return std::string(R"({"objects": [
      {"name": "Controller", "components": [{"type": "BaseController", "gameMaster": "Holder"}]},
      {"name": "Title", "components": [{"type": "Text", "text": ")") +
           title + R"("}]},
      {"name": "DialogRoot", "tag": "DialogRoot", "children": [
        {"name": "Overlay", "components": [{"type": "Image", "enabled": false}, {"type": "DialogOverlay"}]}]}
    ]})";
}

// `type` changes the component alone: the buttons call YesNoDialog.OnYesClick and
// YesNoDialog.OnNoClick for the quit and rate dialogs as well.
std::string Question(const char* name, const char* type) {
    return std::string(R"({"name": ")") + name + R"(", "components": [
      {"type": "Animator", "controller": "dlg"},
      {"type": ")" +
           type + R"(", "hidingAnimation": "hide", "title": "Title", "message": "Message"}],
      "children": [{"name": "Title", "components": [{"type": "Text"}]},
                   {"name": "Message", "components": [{"type": "Text"}]},
                   {"name": "Yes", "components": [{"type": "Button", "onClick": [{"target": ".", "call": "YesNoDialog.OnYesClick"}]}]},
                   {"name": "No", "components": [{"type": "Button", "onClick": [{"target": ".", "call": "YesNoDialog.OnNoClick"}]}]}]})";
}

} // namespace

DialogWorld::DialogWorld(const std::string& templates) {
    // The clip lengths here and in hide.json repeat openSeconds and hideSeconds from the header.
    // Nothing links them, so change both together, or ShowAndSettle() may return while the dialog
    // is still opening.
    world.File(
        "animations/clips/open.json",
        R"({"length": 0.2, "tracks": [{"target": ".", "property": "scale", "keys": [[0, 0.5], [0.2, 1]]}]})");
    world.File(
        "animations/clips/hide.json",
        R"({"length": 0.1, "tracks": [{"target": ".", "property": "alpha", "keys": [[0, 1], [0.1, 0]]}]})");
    // "show" falls back to Idle when its clip ends, and the hide transition starts from Idle, so a
    // dialog has to finish opening before that transition applies. "hide" names no next state.
    world.File("animations/controllers/dlg.json",
               R"({"default": "Idle", "triggers": ["show", "hide"],
      "states": [{"name": "Idle"}, {"name": "show", "clip": "open", "next": "Idle"}, {"name": "hide", "clip": "hide"}],
      "transitions": [{"from": "Idle", "to": "show", "trigger": "show"}, {"from": "Idle", "to": "hide", "trigger": "hide"}]})");
    world.File("animations/controllers/toast.json",
               R"({"bools": ["show"], "states": [{"name": "Hidden"}, {"name": "Shown"}],
      "transitions": [{"from": "Hidden", "to": "Shown", "bool": "show", "value": true},
                      {"from": "Shown", "to": "Hidden", "bool": "show", "value": false}]})");
    // `templates` is spliced in as raw JSON and has to be a complete array. The 100 by 84
    // background is the size the toast tests compare against before a message resizes it.
    world.Template("Holder",
                   R"({"name": "Holder", "components": [{"type": "GameMaster"}], "children": [
      {"name": "Dialogs", "components": [{"type": "DialogController", "baseDialogs": )" +
                       (templates.empty() ? std::string(defaultTable) : templates) + R"(}]},
      {"name": "Toast", "components": [{"type": "Animator", "controller": "toast"},
         {"type": "Toast", "backgroundTransform": "Toast/Background", "messageTransform": "Toast/Background/Message"}],
       "children": [{"name": "Background", "rect": {"size": [100, 84]},
                     "children": [{"name": "Message", "components": [{"type": "Text", "fontSize": 20}]}]}]}]})");
    world.Template("d/Plain", R"({"name": "Plain", "components": [
      {"type": "Animator", "controller": "dlg"}, {"type": "Dialog", "hidingAnimation": "hide"}]})");
    world.Template("d/YesNo", Question("YesNo", "YesNoDialog"));
    world.Template("d/Quit", Question("Quit", "QuitGameDialog"));
    world.Template("d/Rate", Question("Rate", "RateDialog"));
    world.Template("d/Ok", R"({"name": "Ok", "components": [
      {"type": "Animator", "controller": "dlg"},
      {"type": "OkDialog", "hidingAnimation": "hide", "title": "Title", "message": "Message"}],
      "children": [{"name": "Title", "components": [{"type": "Text"}]},
                   {"name": "Message", "components": [{"type": "Text"}]},
                   {"name": "OkButton", "components": [{"type": "Button", "onClick": [{"target": ".", "call": "OkDialog.OnOkClick"}]}]}]})");
    world.Scene("first", Scene("first"));
    world.Scene("second", Scene("second"));
    // Has no controller object, no DialogRoot and no overlay, unlike the two scenes above.
    world.Scene(
        "bare",
        R"({"objects": [{"name": "Title", "components": [{"type": "Text", "text": "bare"}]}]})");
}

engine::Engine& DialogWorld::Boot() {
    engine::Engine& engine = world.Boot();
    world.Frames(1); // start steps: the overlay connects to the controller
    return engine;
}

// Throwing turns an absent controller into a test failure with a message, where dereferencing null
// would bring down the whole test program.
game::DialogController& DialogWorld::Controller() const {
    game::DialogController* controller = game::DialogController::instance.Get();
    if (!controller) {
        throw std::runtime_error("no dialog controller");
    }
    return *controller;
}

game::Toast& DialogWorld::Toasts() const {
    game::Toast* toast = game::Toast::instance.Get();
    if (!toast) {
        throw std::runtime_error("no toast");
    }
    return *toast;
}

std::string DialogWorld::StackKinds() const {
    std::string kinds;
    for (const game::Dialog* dialog : Controller().Stack()) {
        kinds += (kinds.empty() ? "" : ",") + std::string(game::DialogTypeName(dialog->dialogType));
    }
    return kinds.empty() ? "none" : kinds;
}

// When the controller has no dialog for the kind, nothing is shown, but the time still passes and
// null is returned. The wait is 0.3 s, a margin of 0.1 s over the opening clip.
game::Dialog* DialogWorld::ShowAndSettle(game::DialogType kind, game::DialogShow policy) {
    game::Dialog* dialog = Controller().GetDialog(kind);
    if (dialog) {
        Controller().ShowDialog(dialog, policy);
    }
    world.Seconds(openSeconds + 0.1);
    return dialog;
}

// False covers three cases: no overlay component in the world, an overlay without its image, and
// an image that is disabled or on an inactive object.
bool DialogWorld::OverlayOn() {
    auto* overlay = world.GetEngine().FindComponent<game::DialogOverlay>();
    return overlay && overlay->overlay && overlay->overlay->IsActiveAndEnabled();
}

void DialogWorld::PressBack() {
    world.GetEngine().QueueKeyDown(static_cast<int>(engine::KeyCode::Escape));
    world.Frames(1);
}

} // namespace dialog_test
