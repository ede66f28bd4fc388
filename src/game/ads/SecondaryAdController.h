#pragma once
// The one component that talks to the secondary ad network. Its main job is the fallback
// interstitial: callers that find the primary interstitial not loaded call
// ShowSecondaryInterstitial. It initializes the network as it wakes, keeps the interstitial
// placement "video" and the rewarded placement "rewardedVideo" loading, and offers banner
// operations. Whether the network is initialized or a placement loaded is the network's
// business: the controller never asks, it only forwards requests and logs the answers.

#include "engine/Component.h"
#include "engine/Service.h"
#include "services/adnet/AdTypes.h"
#include "services/adnet/SecondaryNetwork.h"

#include <memory>
#include <span>
#include <string>

template <> struct engine::EnumNames<services::adnet::AdPosition> {
    static constexpr std::pair<const char*, int> table[] = {
        {"TopCenter", 0},  {"BottomCenter", 1}, {"TopLeft", 2}, {"TopRight", 3},
        {"BottomLeft", 4}, {"BottomRight", 5},  {"Center", 6}};
    static_assert(engine::NamesCoverEnum(table, services::adnet::AdPosition::Center));
    static constexpr std::span<const std::pair<const char*, int>> names{table};
};

namespace game {

class SecondaryAdController : public engine::Component,
                              public engine::Service<SecondaryAdController> {
public:
    std::string bannerPlacementId = "BannerAdPlacement";
    services::adnet::AdPosition bannerPosition = services::adnet::AdPosition::Top;

    void Awake() override;

    void InitializeAds();
    void loadInterstitial();
    void loadRewarded();
    void ShowSecondaryInterstitial();
    void LoadBanner();
    void ShowBannerAd();
    void HideBannerAd();

    // The network's callbacks.
    void OnInitializationComplete();
    void OnInitializationFailed(services::adnet::InitializationError error,
                                const std::string& message);
    void OnPlacementLoaded(const std::string& placementId);
    void OnPlacementFailedToLoad(const std::string& placementId, services::adnet::LoadError error,
                                 const std::string& message);
    void OnShowFailure(const std::string& placementId, services::adnet::ShowError error,
                       const std::string& message);
    void OnShowStart(const std::string& placementId);
    void OnShowClick(const std::string& placementId);
    void OnShowComplete(const std::string& placementId, services::adnet::ShowCompletionState state);
    void OnBannerLoaded();
    void OnBannerError(const std::string& message);
    void OnBannerClicked() {}
    void OnBannerShown() {}
    void OnBannerHidden() {}

    // For scripts and tests.
    const std::string& GameId() const { return _gameId; }
    const std::string& InterstitialPlacement() const { return _androidAdUnitId; }
    const std::string& RewardedPlacement() const { return _rewardedAdUnitId; }

private:
    class Listener;

    std::string _androidGameId;
    std::string _iOSGameId;
    bool _testMode = false; // not read: initialization always passes test mode off
    std::string _gameId;
    std::string _androidAdUnitId;
    std::string _iOsAdUnitId;
    std::string _adUnitId;
    std::string _rewardedAndroidAdUnitId;
    std::string _rewardedIOsAdUnitId;
    std::string _rewardedAdUnitId;
    // The network holds listeners weakly; this one forwards to the component while it lives.
    std::shared_ptr<Listener> listener;
};

} // namespace game
