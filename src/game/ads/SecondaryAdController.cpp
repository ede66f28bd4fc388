/*
 * Forwards ad requests to the secondary network and logs its answers. Awake sets the placement
 * names, creates the listener and calls InitializeAds, which reads the game ids, initializes the
 * network and requests both placements. Results come back through the listener, or through the
 * banner callbacks, to the On... handlers. Two of these carry the work on: a loaded banner is
 * shown, and a completed rewarded ad is loaded again. Each request fetches the network anew and
 * sends nothing when there is none.
 */
#include "game/ads/SecondaryAdController.h"

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "game/core/ConfigController.h"

namespace game {

using namespace services::adnet;

// The network's listener for this controller: calls through a checked handle, so a callback
// that arrives after the component is gone does nothing.
class SecondaryAdController::Listener final : public SecondaryInitializationListener,
                                              public SecondaryLoadListener,
                                              public SecondaryShowListener {
public:
    explicit Listener(SecondaryAdController* owner) : owner(owner) {}

    void OnInitializationComplete() override {
        if (auto* c = owner.Get()) {
            c->OnInitializationComplete();
        }
    }
    void OnInitializationFailed(InitializationError error, const std::string& message) override {
        if (auto* c = owner.Get()) {
            c->OnInitializationFailed(error, message);
        }
    }
    void OnPlacementLoaded(const std::string& placementId) override {
        if (auto* c = owner.Get()) {
            c->OnPlacementLoaded(placementId);
        }
    }
    void OnPlacementFailedToLoad(const std::string& placementId, LoadError error,
                                 const std::string& message) override {
        if (auto* c = owner.Get()) {
            c->OnPlacementFailedToLoad(placementId, error, message);
        }
    }
    void OnShowFailure(const std::string& placementId, ShowError error,
                       const std::string& message) override {
        if (auto* c = owner.Get()) {
            c->OnShowFailure(placementId, error, message);
        }
    }
    void OnShowStart(const std::string& placementId) override {
        if (auto* c = owner.Get()) {
            c->OnShowStart(placementId);
        }
    }
    void OnShowClick(const std::string& placementId) override {
        if (auto* c = owner.Get()) {
            c->OnShowClick(placementId);
        }
    }
    void OnShowComplete(const std::string& placementId, ShowCompletionState state) override {
        if (auto* c = owner.Get()) {
            c->OnShowComplete(placementId, state);
        }
    }

private:
    // The component owns this listener through a shared_ptr, so the way back is a handle that has
    // to be checked at each call, not a second owner.
    engine::Ref<SecondaryAdController> owner;
};

namespace {

const auto registration =
    engine::Register<SecondaryAdController>("SecondaryAdController")
        .Field("bannerPlacementId", &SecondaryAdController::bannerPlacementId)
        .Field("bannerPosition", &SecondaryAdController::bannerPosition)
        .Method("InitializeAds", &SecondaryAdController::InitializeAds)
        .Method("loadInterstitial", &SecondaryAdController::loadInterstitial)
        .Method("loadRewarded", &SecondaryAdController::loadRewarded)
        .Method("ShowSecondaryInterstitial", &SecondaryAdController::ShowSecondaryInterstitial)
        .Method("LoadBanner", &SecondaryAdController::LoadBanner)
        .Method("ShowBannerAd", &SecondaryAdController::ShowBannerAd)
        .Method("HideBannerAd", &SecondaryAdController::HideBannerAd);

bool OnIphone() {
    return engine::Application::Platform() == engine::RuntimePlatform::IPhonePlayer;
}

// Fetches the network for one operation. On null it logs an error that starts with the operation's
// name, so callers need no message of their own but must still check the result before using it.
SecondaryNetwork* Network(const char* operation) {
    SecondaryNetwork* network = SecondaryNetwork::Get();
    if (!network) {
        engine::Log::Error(std::string(operation) + ": the secondary ad network is not running");
    }
    return network;
}

} // namespace

void SecondaryAdController::Awake() {
    instance = this;
    // The Android and iOS names are equal in each pair, so the interstitial calls can use
    // _androidAdUnitId on an iPhone too. Giving the platforms different names would also mean
    // changing loadInterstitial and ShowSecondaryInterstitial.
    _androidAdUnitId = "video";
    _iOsAdUnitId = "video";
    _rewardedAndroidAdUnitId = "rewardedVideo";
    _rewardedIOsAdUnitId = "rewardedVideo";
    bannerPlacementId = "BannerAdPlacement";
    _adUnitId = OnIphone() ? _iOsAdUnitId : _androidAdUnitId;
    _rewardedAdUnitId = _rewardedAndroidAdUnitId;
    // The listener must exist before InitializeAds runs, because that call hands it to the network
    // for initialization and for both loads.
    listener = std::make_shared<Listener>(this);
    engine::Log::Info("Vidora Ads controller awake.");
    InitializeAds();
}

void SecondaryAdController::InitializeAds() {
    engine::Log::Info("InitializeAds()");
    // The ids are read again at each call, and _gameId is chosen from them by platform: an iPhone
    // player gets the iOS id, every other platform the Android id.
    const AdUnitIds& units = ConfigController::Config().adUnits;
    _androidGameId = units.SecondaryAndroidGameId();
    _iOSGameId = units.SecondaryIosGameId();
    _gameId = OnIphone() ? _iOSGameId : _androidGameId;
    SecondaryNetwork* network = Network("InitializeAds");
    if (!network) {
        return;
    }
    network->Initialize(_gameId, false, listener);
    // Both loads are requested without waiting for the initialization callback.
    // OnInitializationComplete only logs, so it starts no load later.
    loadInterstitial();
    loadRewarded();
    network->SetBannerPosition(bannerPosition);
    engine::Log::Info("Vidora Banner setposition");
}

void SecondaryAdController::loadInterstitial() {
    engine::Log::Info("Vidora Ads loadInterstitial.");
    if (SecondaryNetwork* network = Network("loadInterstitial")) {
        network->Load(_androidAdUnitId, listener);
    }
}

void SecondaryAdController::loadRewarded() {
    engine::Log::Info("Vidora Ads loadRewarded.");
    if (SecondaryNetwork* network = Network("loadRewarded")) {
        network->Load(_rewardedAdUnitId, listener);
    }
}

void SecondaryAdController::ShowSecondaryInterstitial() {
    if (SecondaryNetwork* network = Network("ShowSecondaryInterstitial")) {
        network->Show(_androidAdUnitId, listener);
    }
    // The next interstitial is requested right after the show request, not when the ad ends, since
    // OnShowComplete reloads only the rewarded placement. Without a network both steps just log
    // their error.
    loadInterstitial();
}

void SecondaryAdController::LoadBanner() {
    SecondaryNetwork* network = Network("LoadBanner");
    if (!network) {
        return;
    }
    // The callbacks capture a handle instead of this, because the banner may finish loading after
    // the component is gone; Get then gives null and the callback does nothing.
    engine::Ref<SecondaryAdController> self(this);
    BannerLoadCallbacks callbacks;
    callbacks.loaded = [self] {
        if (auto* c = self.Get()) {
            c->OnBannerLoaded();
        }
    };
    callbacks.error = [self](const std::string& message) {
        if (auto* c = self.Get()) {
            c->OnBannerError(message);
        }
    };
    // A successful load ends in OnBannerLoaded, which calls ShowBannerAd, so a caller that wants
    // the banner on screen needs only this one method.
    network->LoadBanner(_adUnitId, std::move(callbacks));
    // The position is sent again because bannerPosition is a public field and may have changed
    // since InitializeAds sent it.
    network->SetBannerPosition(bannerPosition);
}

void SecondaryAdController::ShowBannerAd() {
    SecondaryNetwork* network = Network("ShowBannerAd");
    if (!network) {
        return;
    }
    engine::Ref<SecondaryAdController> self(this);
    BannerShowCallbacks callbacks;
    // The three handlers called here have empty bodies in the header; code that should react to a
    // click, a show or a hide belongs there.
    callbacks.clicked = [self] {
        if (auto* c = self.Get()) {
            c->OnBannerClicked();
        }
    };
    callbacks.hidden = [self] {
        if (auto* c = self.Get()) {
            c->OnBannerHidden();
        }
    };
    callbacks.shown = [self] {
        if (auto* c = self.Get()) {
            c->OnBannerShown();
        }
    };
    network->ShowBanner(bannerPlacementId, std::move(callbacks));
}

void SecondaryAdController::HideBannerAd() {
    if (SecondaryNetwork* network = Network("HideBannerAd")) {
        network->HideBanner();
    }
}

void SecondaryAdController::OnInitializationComplete() {
    engine::Log::Info("Vidora Ads initialization complete.");
}

// A failure is only logged and nothing is retried. InitializeAds can be called again, and it then
// repeats the two load requests as well.
void SecondaryAdController::OnInitializationFailed(InitializationError error,
                                                   const std::string& message) {
    engine::Log::Info(std::string("Vidora Ads Initialization Failed: ") + ErrorName(error) + " - " +
                      message);
}

void SecondaryAdController::OnPlacementLoaded(const std::string& placementId) {
    engine::Log::Info("Ad Loaded: " + placementId);
}

// No retry follows a failed load. The placement is requested again only by the next call of its
// load method, which for the interstitial includes the next ShowSecondaryInterstitial.
void SecondaryAdController::OnPlacementFailedToLoad(const std::string& placementId, LoadError error,
                                                    const std::string& message) {
    engine::Log::Info("Error loading Ad Unit: " + placementId + " - " + ErrorName(error) + " - " +
                      message);
}

void SecondaryAdController::OnShowFailure(const std::string& placementId, ShowError error,
                                          const std::string& message) {
    engine::Log::Info("Error showing Ad Unit " + placementId + ": " + ErrorName(error) + " - " +
                      message);
}

void SecondaryAdController::OnShowStart(const std::string&) {}

void SecondaryAdController::OnShowClick(const std::string&) {}

void SecondaryAdController::OnShowComplete(const std::string& placementId,
                                           ShowCompletionState state) {
    // Only the rewarded placement watched to its end is reloaded here. For example, "video" with
    // Completed fails the first test, and "rewardedVideo" with any other state fails the second;
    // both leave without a load or a log line.
    if (placementId == _rewardedAdUnitId && state == ShowCompletionState::Completed) {
        engine::Log::Info("Vidora Ads Rewarded Ad Completed Load another adunitid : " +
                          _rewardedAdUnitId);
        loadRewarded();
    }
}

void SecondaryAdController::OnBannerLoaded() {
    engine::Log::Info("Banner loaded");
    ShowBannerAd();
}

void SecondaryAdController::OnBannerError(const std::string& message) {
    engine::Log::Info("Banner Error: " + message);
}

} // namespace game
