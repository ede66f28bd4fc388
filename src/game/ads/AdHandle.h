#pragma once
// One ad object of the primary network as the game sees it, on the main thread: whether it
// has loaded, show, hide (banners), and its events as notifications. The controller that
// created it hands every network event to the main thread first, in the network's order;
// listeners connected with an owner component are dropped when that component is destroyed,
// so an old ad never calls into a component that is gone.
//
//   connection = ads->rewardedAd->OnUserEarnedReward.Connect(this, [this](const Reward& r) {..});

#include "engine/Signal.h"
#include "services/adnet/AdTypes.h"

#include <memory>
#include <string>

namespace services::adnet {
class PrimaryAd;
}

namespace game {

using services::adnet::AdValue;
using services::adnet::Reward;

class AdHandle {
public:
    explicit AdHandle(std::shared_ptr<services::adnet::PrimaryAd> ad);

    bool IsLoaded() const;
    void Load(const services::adnet::AdRequest& request);
    // Full-screen ads: shown over everything until closed. Banners: displayed.
    void Show();
    void Hide();
    // The ad has been asked to show at least once (a shown ad does not load again).
    bool WasShown() const { return shown; }
    const services::adnet::PrimaryAd& NetworkAd() const { return *ad; }

    engine::Signal<AdHandle> OnAdLoaded;
    engine::Signal<AdHandle, const std::string&> OnAdFailedToLoad;
    engine::Signal<AdHandle> OnAdOpening;
    engine::Signal<AdHandle> OnAdClosed;
    engine::Signal<AdHandle, const std::string&> OnAdFailedToShow;
    engine::Signal<AdHandle, const Reward&> OnUserEarnedReward;
    engine::Signal<AdHandle> OnAdImpressionRecorded;
    engine::Signal<AdHandle, const AdValue&> OnAdPaid;

    // Main thread: raises the notification of one network event.
    void Dispatch(const services::adnet::AdEvent& event);

private:
    std::shared_ptr<services::adnet::PrimaryAd> ad;
    bool shown = false;
};

} // namespace game
