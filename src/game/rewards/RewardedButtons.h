#pragma once

#include "game/rewards/RewardedListener.h"

#include <string>

namespace game {

// The watch-for-coins button: plays the second rewarded ad; its reward shows the notice,
// credits the configured coins, asks for the next ad and records the time.
class RewardedVideoButton : public RewardedListener {
public:
    static constexpr const char* notAvailableToast = "Reward is not available yet.";

    std::string gameId = "kisah-secondary";
    std::string myPlacementId = "rewardedVideo";

    void OnClick();
    void RewardedBtn() { OnClick(); }
    bool IsAvailableToShow() const { return true; }
    static bool IsActionAvailable();
    bool IsAdAvailable() const { return IsAdLoaded(); }

protected:
    Watched WatchedAd() const override { return Watched::Second; }
    void OnReward() override;
};

// The game-over screen's try-again after a video: its reward continues the level.
class RewardedPlayAgainButton : public RewardedListener {
public:
    void OnClick();
    void RewardedBtn();
    bool IsAvailableToShow() const { return true; }
    static bool IsActionAvailable();
    bool IsAdAvailable() const { return IsAdLoaded(); }

protected:
    void OnReward() override;
};

// A listener without a button: credits the coins of a first rewarded ad with a toast.
class RewardedVideoCallBack : public RewardedListener {
protected:
    void OnReward() override;
};

} // namespace game
