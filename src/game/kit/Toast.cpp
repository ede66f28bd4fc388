/*
 * Runs a queue of toasts through one screen slot. ShowMessage adds to the queue, ShowOldestToast
 * takes the next one when `isShowing` is false, and Show starts a chain of timed calls: Hide, then
 * CompleteHiding, which frees the slot and looks at the queue again.
 */
#include "game/kit/Toast.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"
#include "game/kit/Timer.h"

#include <algorithm>

namespace game {

namespace {

const auto registration = engine::Register<Toast>("Toast")
                              .Field("backgroundTransform", &Toast::backgroundTransform)
                              .Field("messageTransform", &Toast::messageTransform)
                              .Field("isShowing", &Toast::isShowing)
                              .Method("ShowMessage", &Toast::ShowMessage)
                              .Method("Hide", &Toast::Hide)
                              .Method("CompleteHiding", &Toast::CompleteHiding);

} // namespace

void Toast::Awake() {
    instance = this;
    animator = GetObject().GetComponent<engine::Animator>();
    if (engine::Object* background = backgroundTransform.Get()) {
        // Taken before any message is fitted, because FitBackground later overwrites this height
        // and a wrapped toast would otherwise become the one-line measure.
        oneLineHeight = background->rect.size.y;
    }
}

void Toast::ShowMessage(const std::string& text, float durationSeconds) {
    queue.push_back(AToast{text, durationSeconds, static_cast<float>(engine::Time::GameTime())});
    ShowOldestToast();
}

void Toast::ShowOldestToast() {
    while (!queue.empty() && !isShowing) {
        AToast oldest = std::move(queue.front());
        queue.pop_front();
        // Waiting time is judged only when the slot is free. A 2 s toast holds it for about 2.75
        // s, so one requested at the same moment is dropped, while one requested a second later
        // has waited about 1.75 s and is shown.
        if (static_cast<float>(engine::Time::GameTime()) - oldest.requestTime > maxWaitSeconds) {
            continue;
        }
        Show(oldest);
        return;
    }
}

void Toast::Show(const AToast& toast) {
    SetMessage(toast.msg);
    if (animator) {
        animator->SetBool(showFlag, true);
    } else {
        engine::Log::Error("Toast: " + Path() + " has no animation controller");
    }
    Invoke("Hide", toast.duration);
    // Set before the signal, so a listener that asks for another toast only queues it.
    isShowing = true;
    onShown.Raise(toast.msg);
}

void Toast::SetMessage(const std::string& text) {
    auto* label = messageTransform ? messageTransform->GetComponent<engine::Text>() : nullptr;
    if (!label) {
        engine::Log::Error("Toast: the message rectangle carries no text label");
        return;
    }
    label->SetText(text);
    // The label's size is known once it has been laid out, a frame later.
    Timer::Schedule(this, 0, [this] { FitBackground(); });
}

void Toast::FitBackground() {
    auto* label = messageTransform ? messageTransform->GetComponent<engine::Text>() : nullptr;
    if (!backgroundTransform || !label) {
        return;
    }
    engine::Vec2& size = backgroundTransform->rect.size;
    float& messageInset = messageTransform->rect.size.x; // the message stretches over it
    // Text 400 wide gives a 430 background on one line. Text 700 wide gives 730, over 680, so it
    // wraps: the inset becomes -60, lines are counted at 620, and three lines add two line heights
    // to the one-line height.
    const float oneLine = label->PreferredWidth() + backgroundPadding;
    label->wrap = oneLine > widestBackground;
    if (!label->wrap) {
        size = {oneLine, oneLineHeight};
        messageInset = 0;
        return;
    }
    // Wider than the screen: it would run off both edges on one line. Wrapped lines fill
    // their width, so they keep the whole padding on each side.
    messageInset = -2 * backgroundPadding;
    const int lines = std::max(1, label->LineCount(widestBackground + messageInset));
    size = {widestBackground, oneLineHeight + static_cast<float>(lines - 1) * label->LineHeight()};
}

void Toast::Hide() {
    if (animator) {
        animator->SetBool(showFlag, false);
    }
    Invoke("CompleteHiding", hidingSeconds);
}

void Toast::CompleteHiding() {
    isShowing = false;
    ShowOldestToast();
}

// A toast sliding out still counts as on screen, since `isShowing` holds until CompleteHiding.
std::string Toast::MessageOnScreen() const {
    if (!isShowing || !messageTransform) {
        return {};
    }
    const auto* label = messageTransform->GetComponent<engine::Text>();
    return label ? label->text : std::string();
}

} // namespace game
