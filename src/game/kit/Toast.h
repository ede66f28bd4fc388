#pragma once

#include "engine/Animation.h"
#include "engine/Component.h"
#include "engine/Service.h"
#include "engine/Signal.h"
#include "game/kit/AToast.h"

#include <deque>
#include <string>
#include <string_view>

namespace game {

// Short messages that slide in, stay for their duration and slide out, one at a time in the
// order asked for. Each occupies the screen for its duration plus the 0.75 s of its hiding; a
// toast that waited more than 2 s for its turn is dropped. The toast object carries an
// animation controller with the flag "show"; the message rectangle carries a text label, and
// the background is sized to the text plus 30 units. A message too long for the screen wraps
// instead, in a background as wide as the screen allows and taller by its extra lines.
class Toast : public engine::Component, public engine::Service<Toast> {
public:
    static constexpr double hidingSeconds = 0.75;
    static constexpr float maxWaitSeconds = 2.0f;
    static constexpr float backgroundPadding = 30.0f;
    static constexpr float widestBackground = 680.0f; // the 720-unit canvas less two margins
    static constexpr const char* showFlag = "show";

    engine::Ref<engine::Object> backgroundTransform;
    engine::Ref<engine::Object> messageTransform;
    bool isShowing = false;
    std::deque<AToast> queue;
    // Raised with the text each time a toast comes on screen (the reading voice reads it).
    engine::Signal<Toast, const std::string&> onShown;

    void Awake() override;

    void ShowMessage(const std::string& text, float durationSeconds);
    void ShowOldestToast();
    void Show(const AToast& toast);
    void SetMessage(const std::string& text);
    void Hide();
    void CompleteHiding();

    // The text of the toast on screen now; empty when none is.
    std::string MessageOnScreen() const;

private:
    void FitBackground();

    engine::Ref<engine::Animator> animator;
    float oneLineHeight = 0; // the background's height as the template sets it
};

} // namespace game
