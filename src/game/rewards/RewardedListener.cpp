/*
 * Connects a component's OnReward to the ad object it watches and moves that connection when a
 * failed ad is replaced. Start schedules Subscribe, which connects to the current ad and to the
 * controller's retry signal; if there is no controller at that moment, neither connection is made
 * and no later attempt follows.
 */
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
    ListenTo(Ad());
    if (PrimaryAdController* ads = PrimaryAdController::instance.Get()) {
        const int watchedSlot = WatchedAd() == Watched::First ? 0 : 1;
        retryConnection = ads->onRewardedRetried.Connect(
            this, [this, watchedSlot](int slot, const AdHandle* old) {
                // Both the slot and the old object must match. The handler then reads Ad() again,
                // so the controller must store the new ad before it raises the signal. The null
                // test keeps a listener without an ad from matching a null old ad.
                if (slot == watchedSlot && old && old == listenedAd) {
                    ListenTo(Ad());
                }
            });
    }
}

void RewardedListener::ListenTo(const std::shared_ptr<AdHandle>& ad) {
    // Dropped first, so a null ad leaves no connection to the previous one.
    rewardConnection = {};
    listenedAd = ad.get();
    if (ad) {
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
