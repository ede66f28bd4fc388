#pragma once
// The one component that owns the primary network's ad objects: the bottom banner, the
// centred square banner of the game-over screen, one interstitial and two independent
// rewarded ads. It creates and loads them, shows and hides them, logs every network event,
// raises its six notification lists for the rewarded ads' events and keeps a status line.
// It decides nothing about when an ad is shown; its callers do, and they read the public ad
// handles to ask whether an ad has loaded and to listen for rewards.
//
// Every load replaces the stored handle with a new ad object; the old one is neither hidden
// nor destroyed, and listeners on it stay there. Every network event reaches the main thread
// (through the engine's queue, in the network's order) before any listener sees it; the
// controller's own handlers run before the listeners of other components.

#include "engine/Binding.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Service.h"
#include "engine/Signal.h"
#include "engine/ui/Text.h"
#include "game/ads/AdHandle.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

class PrimaryAdController : public engine::Component, public engine::Service<PrimaryAdController> {
public:
    // The second rewarded ad's unit id, held by the controller and not read from AdUnitIds.
    static constexpr const char* secondRewardedUnitId = "kisah-rewarded-coins";
    static constexpr const char* notAvailableToast = "Video ad is not available";

    std::shared_ptr<AdHandle> interstitial;
    std::shared_ptr<AdHandle> rewardedAd;
    std::shared_ptr<AdHandle> rewardedAd2;
    // Listeners bound in content; both rewarded ads raise the same lists.
    std::vector<engine::Binding> OnAdLoadedEvent;
    std::vector<engine::Binding> OnAdFailedToLoadEvent;
    std::vector<engine::Binding> OnAdOpeningEvent;
    std::vector<engine::Binding> OnAdFailedToShowEvent;
    std::vector<engine::Binding> OnUserEarnedRewardEvent;
    std::vector<engine::Binding> OnAdClosedEvent;
    engine::Ref<engine::Text> statusText;

    // A rewarded ad whose load failed (no network, no fill) is created again after a pause
    // that doubles from 5 s up to a minute and starts over after a load succeeds, so a
    // session that began offline gets its videos once the network is back. Slot 0 is the
    // first rewarded ad, 1 the second.
    static constexpr double firstRetryPause = 5;
    static constexpr double longestRetryPause = 60;
    static double RetryPause(int failuresInARow);
    // Raised when a retry has replaced a failed rewarded ad: the slot and the ad replaced, so
    // the rewarded components that listened to it move to the new one.
    engine::Signal<PrimaryAdController, int, const AdHandle*> onRewardedRetried;

    void Awake() override;
    void Start() override;

    void RequestBanner();
    void RequestBannerSquare();
    void RequestInterstitial();
    void InitRewardedVideo();
    void InitRewardedVideo2();
    // For the main menu's binding: a first rewarded ad when none exists or the last one has
    // been shown, so the game-over screen finds one ready.
    void EnsureRewardedVideo();
    // The same as a class-level operation, for content bindings on scenes.
    static void EnsureFirstRewardedVideo();

    void ShowBanner();
    void HideBanner();
    void DestroyBanner();       // hides
    void DestroyBannerSquare(); // hides
    bool ShowInterstitial();
    void ShowRewardBasedVideo();
    void ShowRewardBasedVideo2();
    void ShowRewardedAd();
    void ShowRewardedAd2();
    bool HasInternetConnection() const;

    const std::shared_ptr<AdHandle>& BannerView() const { return bannerView; }
    const std::shared_ptr<AdHandle>& BannerView2() const { return bannerView2; }

private:
    enum class Kind { Banner, Interstitial, Rewarded };
    std::shared_ptr<AdHandle> Create(Kind kind, std::shared_ptr<services::adnet::PrimaryAd> ad);
    void AttachBannerHandlers(AdHandle& ad);
    void AttachInterstitialHandlers(AdHandle& ad);
    void AttachRewardedHandlers(AdHandle& ad, int slot);
    std::shared_ptr<AdHandle>& RewardedSlot(int slot) {
        return slot == 0 ? rewardedAd : rewardedAd2;
    }
    void CreateRewarded(int slot);
    engine::Routine RetryRewarded(int slot, std::shared_ptr<AdHandle> failed, double pause);
    void PrintStatus(const std::string& message);
    void ShowRewarded(const std::shared_ptr<AdHandle>& ad);
    static void RaiseList(const std::vector<engine::Binding>& list);

    std::shared_ptr<AdHandle> bannerView;
    std::shared_ptr<AdHandle> bannerView2;
    std::vector<engine::Connection> connections;
    int rewardedFailures[2] = {0, 0};
};

// A request as every load sends it: the keyword "game", the extra "color_bg" = "9B30FF".
services::adnet::AdRequest CreateAdRequest();
// A double in its shortest round-trip text: 10 -> "10", 2.5 -> "2.5".
std::string DoubleText(double value);

} // namespace game
