#pragma once

#include "engine/Animation.h"
#include "engine/Component.h"
#include "engine/Signal.h"
#include "game/ui/DialogType.h"

#include <cstdint>
#include <memory>
#include <string>

namespace game {

// The base of every pop-up: a scene object copied from a template, shown with an opening
// animation, closed with a hiding animation and then destroyed. Its animation controller rests
// in "Idle" and reacts to the triggers "show" and "hide"; a dialog whose controller is not
// resting is activated without being marked showing, and then cannot be closed.
class Dialog : public engine::Component {
public:
    static constexpr const char* idleState = "Idle";
    static constexpr const char* showTrigger = "show";
    static constexpr const char* hideTrigger = "hide";

    engine::Ref<engine::Animator> anim;
    // Its length is the delay between the start of the hiding animation and the destruction.
    std::shared_ptr<const engine::AnimationClip> hidingAnimation;
    engine::Signal<Dialog, Dialog&> onDialogOpened; // when the opening animation starts
    engine::Signal<Dialog, Dialog&> onDialogClosed; // when a close begins
    engine::Signal<Dialog> onDialogCompleteClosed;  // once the object has been destroyed
    DialogType dialogType = DialogType::PromoteQuit;
    engine::Ref<engine::Object> background;
    bool enableAd = true;
    bool enableEscape = true; // the back key closes the dialog
    std::string info;         // the controller's state when IsIdle last looked
    bool isShowing = false;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    double NextUpdateDue() const override { return never; } // acts on a key only

    virtual void Show();
    virtual void Close();
    // Deactivates the dialog without animation or callbacks.
    void Hide();
    bool IsShowing() const { return isShowing; }
    bool IsIdle();
    void DoClose();
    virtual void OnDialogCompleteClosed();

    std::string Describe() const override { return std::string(DialogTypeName(dialogType)); }

    // Registers the type (bases register before the types derived from them).

private:
    engine::Connection completeClosed;
    std::uint64_t enabledFrame = 0;
    bool closeDone = false;
};

} // namespace game
