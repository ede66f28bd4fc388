#include "game/ui/Dialog.h"

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "game/kit/Timer.h"

namespace game {
namespace {

const auto registration = engine::Register<Dialog>("Dialog")
                              .Field("anim", &Dialog::anim)
                              .Field("hidingAnimation", &Dialog::hidingAnimation)
                              .Field("dialogType", &Dialog::dialogType)
                              .Field("background", &Dialog::background)
                              .Field("enableAd", &Dialog::enableAd)
                              .Field("enableEscape", &Dialog::enableEscape)
                              .Field("info", &Dialog::info)
                              .Field("isShowing", &Dialog::isShowing)
                              .Method("Show", &Dialog::Show)
                              .Method("Close", &Dialog::Close)
                              .Method("Hide", &Dialog::Hide)
                              .Method("IsShowing", &Dialog::IsShowing)
                              .Method("IsIdle", &Dialog::IsIdle)
                              .Signal("onDialogOpened", &Dialog::onDialogOpened)
                              .Signal("onDialogClosed", &Dialog::onDialogClosed)
                              .Signal("onDialogCompleteClosed", &Dialog::onDialogCompleteClosed);

} // namespace

void Dialog::Awake() {
    if (!anim) {
        anim = GetObject().GetComponent<engine::Animator>();
    }
}

void Dialog::Start() {
    completeClosed = onDialogCompleteClosed.Connect(this, [this] { OnDialogCompleteClosed(); });
}

void Dialog::OnEnable() {
    enabledFrame = engine::Time::FrameCount();
}

void Dialog::Update() {
    // Only dialogs that were already open when the frame began take the back key, so a
    // dialog brought back by the close of the one above it stays open.
    if (enableEscape && enabledFrame < engine::Time::FrameCount() &&
        engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
        Close();
    }
}

void Dialog::Show() {
    GetObject().SetActive(true);
    if (anim && IsIdle()) {
        isShowing = true;
        anim->SetTrigger(showTrigger);
        onDialogOpened.Raise(*this);
    }
}

void Dialog::Close() {
    if (!isShowing) {
        return;
    }
    isShowing = false;
    if (anim && IsIdle() && hidingAnimation) {
        anim->ResetTrigger(showTrigger);
        anim->SetTrigger(hideTrigger);
        Timer::Schedule(this, hidingAnimation->length, [this] { DoClose(); });
    } else {
        DoClose();
    }
    onDialogClosed.Raise(*this);
}

void Dialog::Hide() {
    GetObject().SetActive(false);
    isShowing = false;
    // An inactive controller does not run, so one hidden halfway through its opening would
    // never rest again and the dialog could not be shown again: it rests at once instead.
    if (anim && anim->controller && !IsIdle() && anim->controller.blueprint->FindState(idleState)) {
        anim->Play(idleState);
    }
}

bool Dialog::IsIdle() {
    info = anim ? anim->CurrentStateName() : std::string();
    return info == idleState;
}

void Dialog::DoClose() {
    if (closeDone) {
        return;
    }
    closeDone = true;
    engine::Destroy(&GetObject());
    onDialogCompleteClosed.Raise();
}

void Dialog::OnDialogCompleteClosed() {
    completeClosed.Disconnect();
}

} // namespace game
