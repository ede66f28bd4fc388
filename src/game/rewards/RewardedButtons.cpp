/*
 * Holds the rewarded-ad components that pay out: two buttons and a listener without one. A click
 * only asks the ad controller to show a video; the payout waits for OnReward, which the base class
 * calls when the watched ad reports an earned reward. All three record the reward time under the
 * same ACTION_NAME, so a reward from one of them also restarts the waiting period that the others
 * check.
 */
#include "game/rewards/RewardedButtons.h"

#include "engine/Log.h"
#include "game/ads/CUtils.h"
#include "game/ads/PrimaryAdController.h"
#include "game/core/ConfigController.h"
#include "game/core/CurrencyController.h"
#include "game/kit/Toast.h"
#include "game/rewards/RewardedVideoDialog.h"
#include "game/shell/LoadLevelScript.h"
#include "game/ui/DialogController.h"

namespace game {
namespace {

const auto buttonRegistration =
    engine::Register<RewardedVideoButton>("RewardedVideoButton")
        .Base<RewardedListener>()
        .Field("gameId", &RewardedVideoButton::gameId)
        .Field("myPlacementId", &RewardedVideoButton::myPlacementId)
        .Method("OnClick", &RewardedVideoButton::OnClick)
        .Method("RewardedBtn", &RewardedVideoButton::RewardedBtn)
        .Method("IsAvailableToShow", &RewardedVideoButton::IsAvailableToShow)
        .Method("IsAdAvailable", &RewardedVideoButton::IsAdAvailable)
        .Static("IsActionAvailable", &RewardedVideoButton::IsActionAvailable);

const auto playAgainRegistration =
    engine::Register<RewardedPlayAgainButton>("RewardedPlayAgainButton")
        .Base<RewardedListener>()
        .Method("OnClick", &RewardedPlayAgainButton::OnClick)
        .Method("RewardedBtn", &RewardedPlayAgainButton::RewardedBtn)
        .Method("IsAvailableToShow", &RewardedPlayAgainButton::IsAvailableToShow)
        .Method("IsAdAvailable", &RewardedPlayAgainButton::IsAdAvailable)
        .Static("IsActionAvailable", &RewardedPlayAgainButton::IsActionAvailable);

const auto callBackRegistration =
    engine::Register<RewardedVideoCallBack>("RewardedVideoCallBack").Base<RewardedListener>();

// Read from the configuration at each call, so a changed period takes effect at the next
// availability check.
int Period() {
    return ConfigController::Config().rewardedVideoPeriod;
}

} // namespace

void RewardedVideoButton::OnClick() {
    // The toast is for an ad that is not loaded. Once the ad is loaded the click ends here, even
    // if the controller cannot be had. The video shown must be the second one, since WatchedAd
    // names that slot and the reward would otherwise reach other listeners.
    if (IsAdLoaded()) {
        if (PrimaryAdController* ads = PrimaryAdController::Require("RewardedVideoButton")) {
            ads->ShowRewardBasedVideo2();
        }
        return;
    }
    if (Toast* toast = Toast::Require("RewardedVideoButton")) {
        toast->ShowMessage(notAvailableToast, 2);
    }
}

bool RewardedVideoButton::IsActionAvailable() {
    return CUtils::IsActionAvailable(ACTION_NAME, Period(), true);
}

void RewardedVideoButton::OnReward() {
    const int amount = RewardAmount();
    // The reward pays even when its notice cannot be shown.
    DialogController* dialogs = DialogController::Require("RewardedVideoButton");
    // The cast gives null when there is no such dialog or it is of another class, and both cases
    // end in the logged error below.
    if (auto* notice = dialogs ? dynamic_cast<RewardedVideoDialog*>(
                                     dialogs->GetDialog(DialogType::RewardedVideo))
                               : nullptr) {
        // The amount is filled in before the dialog is shown, so the notice never opens with the
        // previous number.
        notice->SetAmount(amount);
        dialogs->ShowDialog(notice, DialogShow::REPLACE_CURRENT);
    } else {
        engine::Log::Error("RewardedVideoButton: the reward notice cannot be shown");
    }
    CurrencyController::CreditBalance(CurrencyController::COINS, amount);
    if (PrimaryAdController* ads = PrimaryAdController::Require("RewardedVideoButton")) {
        // Asks for the second slot's next video, the same slot this button plays.
        ads->InitRewardedVideo2();
    }
    CUtils::SetActionTime(ACTION_NAME);
}

void RewardedPlayAgainButton::OnClick() {
    PrimaryAdController* ads = PrimaryAdController::Require("RewardedPlayAgainButton");
    if (!ads) {
        return;
    }
    if (IsAdLoaded()) {
        ads->ShowRewardBasedVideo();
    } else {
        ads->ShowInterstitial(); // no reward: the level does not continue
    }
}

// Unlike OnClick, this does not check that the ad is loaded and has no interstitial to fall back
// on.
void RewardedPlayAgainButton::RewardedBtn() {
    if (PrimaryAdController* ads = PrimaryAdController::Require("RewardedPlayAgainButton")) {
        ads->ShowRewardBasedVideo();
    }
}

bool RewardedPlayAgainButton::IsActionAvailable() {
    return CUtils::IsActionAvailable(ACTION_NAME, Period(), true);
}

void RewardedPlayAgainButton::OnReward() {
    if (PrimaryAdController* ads = PrimaryAdController::Require("RewardedPlayAgainButton")) {
        // The next video is requested before the level continues, so the request does not depend
        // on a level loader being there.
        ads->InitRewardedVideo();
    }
    if (LoadLevelScript* loader = LoadLevelScript::instance.Get()) {
        loader->ContinueLevel(true);
    } else {
        engine::Log::Error("RewardedPlayAgainButton: there is no level loader to continue");
    }
    // Recorded even when no loader was found, because the video has been watched and the waiting
    // period starts either way.
    CUtils::SetActionTime(ACTION_NAME);
}

void RewardedVideoCallBack::OnReward() {
    const int amount = RewardAmount();
    // Credited before the toast is looked up, so the coins do not depend on the toast. No new ad
    // is requested here.
    CurrencyController::CreditBalance(CurrencyController::COINS, amount);
    if (Toast* toast = Toast::Require("RewardedVideoCallBack")) {
        toast->ShowMessage("You got " + std::to_string(amount) + " coin", 3);
    }
    CUtils::SetActionTime(ACTION_NAME);
}

} // namespace game
