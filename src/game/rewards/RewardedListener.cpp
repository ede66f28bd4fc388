#include "game/rewards/RewardedListener.h"

#include "game/ads/PrimaryAdController.h"
#include "game/core/ConfigController.h"
#include "game/kit/Timer.h"

namespace game {
namespace {

const auto registration = engine::Register<RewardedListener>("RewardedListener");

} // namespace

void RewardedListener::Start() {
    Timer::Schedule(this, subscribeDelay, [this] { Subscribe(); });
}

void RewardedListener::Subscribe() {
    if (const std::shared_ptr<AdHandle> ad = Ad()) {
        rewardConnection =
            ad->OnUserEarnedReward.Connect(this, [this](const Reward&) { OnReward(); });
    }
}

std::shared_ptr<AdHandle> RewardedListener::Ad() const {
    const PrimaryAdController* ads = PrimaryAdController::instance.Get();
    if (!ads) {
        return nullptr;
    }
    return WatchedAd() == Watched::First ? ads->rewardedAd : ads->rewardedAd2;
}

bool RewardedListener::IsAdLoaded() const {
    const std::shared_ptr<AdHandle> ad = Ad();
    return ad && ad->IsLoaded();
}

int RewardedListener::RewardAmount() {
    return ConfigController::Config().rewardedVideoAmount;
}

} // namespace game
