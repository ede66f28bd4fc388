/*
 * Switches a screen area between a watch-video button and a countdown. A repeating check matches
 * the button to whether the first rewarded ad is loaded, a reward starts the countdown, and its
 * end brings the button back if an ad is ready. The group credits no coins itself.
 */
#include "game/rewards/RewardedVideoGroup.h"

#include "engine/Object.h"
#include "game/ads/PrimaryAdController.h"
#include "game/core/ConfigController.h"

namespace game {
namespace {

const auto registration =
    engine::Register<RewardedVideoGroup>("RewardedVideoGroup")
        .Base<RewardedListener>()
        .Field("buttonGroup", &RewardedVideoGroup::buttonGroup)
        .Field("textGroup", &RewardedVideoGroup::textGroup)
        .Field("timerText", &RewardedVideoGroup::timerText)
        .Method("IUpdate", &RewardedVideoGroup::IUpdate)
        .Method("OnClick", &RewardedVideoGroup::OnClick)
        .Method("ShowTimerText", &RewardedVideoGroup::ShowTimerText)
        .Method("OnCountDownComplete", &RewardedVideoGroup::OnCountDownComplete)
        .Method("IsAvailableToShow", &RewardedVideoGroup::IsAvailableToShow)
        .Method("IsActionAvailable", &RewardedVideoGroup::IsActionAvailable)
        .Method("IsAdAvailable", &RewardedVideoGroup::IsAdAvailable);

} // namespace

void RewardedVideoGroup::Start() {
    if (TimerText* timer = timerText.Get()) {
        countDownConnection =
            timer->onCountDownComplete.Connect(this, [this] { OnCountDownComplete(); });
    }
    // This override hides the base Start, so it must be called here; without it the group would
    // never subscribe to the reward.
    RewardedListener::Start();
    if (!IsAdLoaded()) {
        SetGroupActive(buttonGroup, false);
    }
    // First runs after one second and then every second, so an ad that finishes loading later
    // still brings up the button.
    InvokeRepeating("IUpdate", 1, 1);
}

void RewardedVideoGroup::SetGroupActive(const engine::Ref<engine::Object>& group, bool active) {
    if (group) {
        group->SetActive(active);
    }
}

void RewardedVideoGroup::IUpdate() {
    SetGroupActive(buttonGroup, IsAdLoaded());
}

void RewardedVideoGroup::OnClick() {
    if (PrimaryAdController* ads = PrimaryAdController::Require("RewardedVideoGroup")) {
        ads->ShowRewardBasedVideo();
    }
}

void RewardedVideoGroup::OnReward() {
    SetGroupActive(buttonGroup, false);
    // The countdown starts at the configured waiting period in seconds; a period of 60 starts it
    // at 60.
    ShowTimerText(ConfigController::Config().rewardedVideoPeriod);
}

void RewardedVideoGroup::ShowTimerText(int seconds) {
    // Without a text group no countdown starts, even if a timer is set.
    if (!textGroup) {
        return;
    }
    textGroup->SetActive(true);
    if (TimerText* timer = timerText.Get()) {
        timer->SetTime(seconds);
        // Writes the new time at once, before the timer starts running.
        timer->UpdateText();
        timer->Run();
    }
}

void RewardedVideoGroup::OnCountDownComplete() {
    SetGroupActive(textGroup, false);
    // If no ad is ready yet, the button stays hidden until IUpdate finds one.
    if (IsAdLoaded()) {
        SetGroupActive(buttonGroup, true);
    }
}

void RewardedVideoGroup::OnApplicationPause(bool paused) {
    // ShowTimerText turns the text group on, so this test keeps a return to the game from opening
    // a countdown that was not on screen.
    if (!paused && textGroup && textGroup->ActiveSelf()) {
        ShowTimerText(0);
    }
}

} // namespace game
