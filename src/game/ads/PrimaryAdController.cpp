/*
 * Creates the banner, interstitial and rewarded ads of the primary network, loads them and shows
 * them on request. Each network ad is wrapped in an AdHandle whose events are passed to the main
 * thread, where the handlers log them and, for rewarded ads, update the status label and run the
 * bound event lists. A closed interstitial is replaced at once, while a rewarded ad that fails to
 * load is requested again after a growing pause. Replacing an ad means putting a new handle in its
 * slot, so late events of an old ad are told apart by comparing handles.
 */
#include "game/ads/PrimaryAdController.h"

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "game/core/ConfigController.h"
#include "game/kit/Toast.h"
#include "services/adnet/PrimaryNetwork.h"

#include <charconv>

namespace game {

using services::adnet::AdKind;
using services::adnet::AdPosition;
using services::adnet::AdSize;
using services::adnet::PrimaryNetwork;

namespace {

// EnsureFirstRewardedVideo is registered as a static because it looks up the live controller
// itself; the other methods need an instance.
const auto registration =
    engine::Register<PrimaryAdController>("PrimaryAdController")
        .Field("OnAdLoadedEvent", &PrimaryAdController::OnAdLoadedEvent)
        .Field("OnAdFailedToLoadEvent", &PrimaryAdController::OnAdFailedToLoadEvent)
        .Field("OnAdOpeningEvent", &PrimaryAdController::OnAdOpeningEvent)
        .Field("OnAdFailedToShowEvent", &PrimaryAdController::OnAdFailedToShowEvent)
        .Field("OnUserEarnedRewardEvent", &PrimaryAdController::OnUserEarnedRewardEvent)
        .Field("OnAdClosedEvent", &PrimaryAdController::OnAdClosedEvent)
        .Field("statusText", &PrimaryAdController::statusText)
        .Method("RequestBanner", &PrimaryAdController::RequestBanner)
        .Method("RequestBannerSquare", &PrimaryAdController::RequestBannerSquare)
        .Method("RequestInterstitial", &PrimaryAdController::RequestInterstitial)
        .Method("InitRewardedVideo", &PrimaryAdController::InitRewardedVideo)
        .Method("InitRewardedVideo2", &PrimaryAdController::InitRewardedVideo2)
        .Method("EnsureRewardedVideo", &PrimaryAdController::EnsureRewardedVideo)
        .Static("EnsureFirstRewardedVideo", &PrimaryAdController::EnsureFirstRewardedVideo)
        .Method("ShowBanner", &PrimaryAdController::ShowBanner)
        .Method("HideBanner", &PrimaryAdController::HideBanner)
        .Method("DestroyBanner", &PrimaryAdController::DestroyBanner)
        .Method("DestroyBannerSquare", &PrimaryAdController::DestroyBannerSquare)
        .Method("ShowInterstitial", &PrimaryAdController::ShowInterstitial)
        .Method("ShowRewardBasedVideo", &PrimaryAdController::ShowRewardBasedVideo)
        .Method("ShowRewardBasedVideo2", &PrimaryAdController::ShowRewardBasedVideo2)
        .Method("ShowRewardedAd", &PrimaryAdController::ShowRewardedAd)
        .Method("ShowRewardedAd2", &PrimaryAdController::ShowRewardedAd2)
        .Method("HasInternetConnection", &PrimaryAdController::HasInternetConnection);

// Looked up at each use rather than kept, so a request takes its unit from the configuration as it
// stands then.
const AdUnitIds& Units() {
    return ConfigController::Config().adUnits;
}

} // namespace

services::adnet::AdRequest CreateAdRequest() {
    services::adnet::AdRequest request;
    request.AddKeyword("game");
    request.AddExtra("color_bg", "9B30FF");
    return request;
}

// std::to_chars writes the shortest text that reads back as the same double, whatever the locale:
// 10.0 gives "10" and 0.5 gives "0.5". It adds no terminating zero, hence the explicit end
// pointer, and 64 characters are more than any double needs in this form.
std::string DoubleText(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

void PrimaryAdController::Awake() {
    instance = this;
}

void PrimaryAdController::Start() {
    // A missing network is only logged: the request methods below test for it themselves and then
    // do nothing. Of the two rewarded slots only the second is filled here; the first waits for
    // EnsureRewardedVideo or InitRewardedVideo.
    if (!PrimaryNetwork::Get()) {
        engine::Log::Error("PrimaryAdController: the primary ad network is not running");
    }
    RequestBanner();
    RequestInterstitial();
    InitRewardedVideo2();
    if (HasInternetConnection()) {
        engine::Log::Info("Mobileadmanager Vidora game id : " + Units().SecondaryAndroidGameId());
    }
}

bool PrimaryAdController::HasInternetConnection() const {
    return engine::Application::InternetReachability() != engine::NetworkReachability::NotReachable;
}

// ---- Creating and loading ------------------------------------------------------------

std::shared_ptr<AdHandle>
PrimaryAdController::Create(Kind kind, std::shared_ptr<services::adnet::PrimaryAd> ad) {
    // Callers must call Load only after this returns, so that the sink and the listeners are in
    // place before the first load event. The sink keeps a plain pointer to the network, which
    // therefore has to outlive the ad's events.
    auto handle = std::make_shared<AdHandle>(ad);
    PrimaryNetwork* network = PrimaryNetwork::Get();
    // The sink runs on the network's thread: it only hands the event over. The handle is
    // kept alive by the network's ad object until the session ends, so events raised on a
    // replaced ad still reach the listeners that stayed on it.
    ad->SetEventSink([network, handle](const services::adnet::AdEvent& event) {
        // The event is copied because the queued call runs after the sink has returned.
        network->RunOnMainThread([handle, event] { handle->Dispatch(event); });
    });
    switch (kind) {
    case Kind::Banner:
        AttachBannerHandlers(*handle);
        break;
    case Kind::Interstitial:
        AttachInterstitialHandlers(*handle);
        break;
    case Kind::Rewarded:
        break; // the caller attaches them with the ad's slot
    }
    return handle;
}

void PrimaryAdController::RequestBanner() {
    // Without a network `bannerView` keeps what it had, possibly nothing, which is why ShowBanner
    // and HideBanner test it.
    if (PrimaryNetwork* network = PrimaryNetwork::Get()) {
        bannerView =
            Create(Kind::Banner, network->CreateBanner(Units().AndroidBanner(), AdKind::Banner,
                                                       AdSize::Banner(), AdPosition::Bottom));
        bannerView->Load(CreateAdRequest());
    }
}

void PrimaryAdController::RequestBannerSquare() {
    // Kept apart from `bannerView`, so both banners can exist together; Start does not request
    // this one.
    if (PrimaryNetwork* network = PrimaryNetwork::Get()) {
        bannerView2 = Create(Kind::Banner,
                             network->CreateBanner(Units().AndroidBannerSquare(), AdKind::Square,
                                                   AdSize::MediumRectangle(), AdPosition::Center));
        bannerView2->Load(CreateAdRequest());
    }
}

void PrimaryAdController::RequestInterstitial() {
    // A shown ad does not load again, so each showing needs a new ad object. Start makes the
    // first, and the closed handler makes the following ones.
    if (PrimaryNetwork* network = PrimaryNetwork::Get()) {
        interstitial =
            Create(Kind::Interstitial, network->CreateInterstitial(Units().AndroidInterstitial()));
        interstitial->Load(CreateAdRequest());
    }
}

void PrimaryAdController::InitRewardedVideo() {
    // Slots count from 0 while the public names count from 1: slot 0 is `rewardedAd`, slot 1 is
    // `rewardedAd2`.
    CreateRewarded(0);
}

void PrimaryAdController::InitRewardedVideo2() {
    CreateRewarded(1);
}

void PrimaryAdController::CreateRewarded(int slot) {
    PrimaryNetwork* network = PrimaryNetwork::Get();
    if (!network) {
        return;
    }
    const std::string unit = slot == 0 ? Units().AndroidRewarded() : secondRewardedUnitId;
    // A reference to the slot itself, so the assignment below replaces the ad there. That has to
    // come before Load, because the load handlers reset the failure count or retry only for the ad
    // that is in the slot.
    std::shared_ptr<AdHandle>& ad = RewardedSlot(slot);
    ad = Create(Kind::Rewarded, network->CreateRewarded(unit));
    AttachRewardedHandlers(*ad, slot);
    ad->Load(CreateAdRequest());
}

double PrimaryAdController::RetryPause(int failuresInARow) {
    double pause = firstRetryPause;
    // One failure gives the first pause, two give twice that, three give four times, up to the
    // longest pause. The loop also ends once the limit is reached, so a long run of failures costs
    // no further steps.
    for (int i = 1; i < failuresInARow && pause < longestRetryPause; ++i) {
        pause *= 2;
    }
    return std::min(pause, longestRetryPause);
}

engine::Routine PrimaryAdController::RetryRewarded(int slot, std::shared_ptr<AdHandle> failed,
                                                   double pause) {
    // `failed` is held by value through the wait, so its address cannot be reused by a newer ad
    // and make the comparison below match wrongly.
    co_await engine::WaitUnscaledSeconds(pause);
    // Someone asked for a new one meanwhile (a reward, the menu): that one stands.
    if (RewardedSlot(slot) != failed) {
        co_return;
    }
    engine::Log::Info("Rewarded ad " + std::to_string(slot + 1) + " is requested again after " +
                      DoubleText(pause) + " s");
    CreateRewarded(slot);
    // Raised after the new request, so with the network running the slot already holds the
    // successor while listeners are given the ad that failed.
    onRewardedRetried.Raise(slot, failed.get());
}

void PrimaryAdController::EnsureRewardedVideo() {
    // An ad not yet shown is left alone even if it is still loading or its load failed, since the
    // failure handler has its own retry under way.
    if (!rewardedAd || rewardedAd->WasShown()) {
        InitRewardedVideo();
    }
}

void PrimaryAdController::EnsureFirstRewardedVideo() {
    // Does nothing when there is no live controller.
    if (PrimaryAdController* live = Require("EnsureFirstRewardedVideo")) {
        live->EnsureRewardedVideo();
    }
}

// ---- Handlers ------------------------------------------------------------------------

void PrimaryAdController::AttachBannerHandlers(AdHandle& ad) {
    // `this` is passed as the owner so that the listeners go when the controller is destroyed,
    // although the sink can keep the handle alive longer.
    connections.push_back(
        ad.OnAdLoaded.Connect(this, [] { engine::Log::Info("HandleAdLoaded event received."); }));
    connections.push_back(
        ad.OnAdOpening.Connect(this, [] { engine::Log::Info("HandleAdOpened event received"); }));
    connections.push_back(
        ad.OnAdClosed.Connect(this, [] { engine::Log::Info("HandleAdClosed event received"); }));
}

void PrimaryAdController::AttachInterstitialHandlers(AdHandle& ad) {
    connections.push_back(ad.OnAdLoaded.Connect(
        this, [] { engine::Log::Info("HandleInterstitialLoaded event received."); }));
    connections.push_back(ad.OnAdOpening.Connect(
        this, [] { engine::Log::Info("HandleInterstitialOpened event received"); }));
    connections.push_back(ad.OnAdClosed.Connect(this, [this] {
        engine::Log::Info("HandleInterstitialClosed event received");
        // This replaces `interstitial` while the closed ad is still raising its signal. The queued
        // call in Create holds its own reference to the handle, so the handle is not destroyed in
        // the middle of that.
        RequestInterstitial();
    }));
}

void PrimaryAdController::AttachRewardedHandlers(AdHandle& ad, int slot) {
    // Used only for comparison and never dereferenced. Capturing the shared pointer instead would
    // make the handle own itself through its own signals.
    const AdHandle* self = &ad;
    connections.push_back(ad.OnAdLoaded.Connect(this, [this, slot, self] {
        PrintStatus("Reward ad loaded.");
        // A replaced ad that loads late must not clear the failure count of its successor.
        if (RewardedSlot(slot).get() == self) {
            rewardedFailures[slot] = 0;
        }
        RaiseList(OnAdLoadedEvent);
    }));
    connections.push_back(ad.OnAdFailedToLoad.Connect(this, [this, slot, self](const std::string&) {
        PrintStatus("Reward ad failed to load.");
        // Only the ad in the slot now is retried: a replaced one has a successor already.
        if (const std::shared_ptr<AdHandle>& current = RewardedSlot(slot); current.get() == self) {
            // The count goes up before the pause is worked out, so the first failure passes 1. If
            // a listener below, or anyone else during the wait, puts a new ad in the slot, the
            // routine finds it there and gives up.
            StartRoutine(RetryRewarded(slot, current, RetryPause(++rewardedFailures[slot])));
        }
        RaiseList(OnAdFailedToLoadEvent);
    }));
    connections.push_back(ad.OnAdOpening.Connect(this, [this] {
        PrintStatus("Reward ad opening.");
        RaiseList(OnAdOpeningEvent);
    }));
    connections.push_back(ad.OnAdFailedToShow.Connect(this, [this](const std::string& error) {
        PrintStatus("Reward ad failed to show with error: " + error);
        RaiseList(OnAdFailedToShowEvent);
    }));
    connections.push_back(ad.OnAdClosed.Connect(this, [this] {
        PrintStatus("Reward ad closed.");
        RaiseList(OnAdClosedEvent);
    }));
    connections.push_back(ad.OnUserEarnedReward.Connect(this, [this](const Reward& reward) {
        PrintStatus("User earned Reward ad reward: " + DoubleText(reward.amount));
        // The bindings are invoked without arguments, so the amount reaches only the status text;
        // code that needs it has to connect to the handle's OnUserEarnedReward.
        RaiseList(OnUserEarnedRewardEvent);
    }));
    connections.push_back(ad.OnAdImpressionRecorded.Connect(
        this, [this] { PrintStatus("Reward ad recorded an impression."); }));
    connections.push_back(ad.OnAdPaid.Connect(this, [this](const AdValue& value) {
        PrintStatus("Rewarded ad received a paid event. (currency: " + value.currencyCode +
                    ", value: " + std::to_string(value.value));
    }));
}

void PrimaryAdController::RaiseList(const std::vector<engine::Binding>& list) {
    // Walks the list in place and in order, so a binding must not add to or remove from that same
    // list while it runs.
    for (const engine::Binding& binding : list) {
        binding.Invoke();
    }
}

void PrimaryAdController::PrintStatus(const std::string& message) {
    engine::Log::Info(message);
    PrimaryNetwork* network = PrimaryNetwork::Get();
    if (!network) {
        return;
    }
    // The label follows at the next frame, through the network's main-thread executor.
    network->RunOnMainThread([self = engine::Ref<PrimaryAdController>(this), message] {
        // Both references are looked up when the queued call runs, because the controller or the
        // label may have been destroyed since the message was queued.
        if (PrimaryAdController* live = self.Get()) {
            if (engine::Text* text = live->statusText.Get()) {
                text->SetText(message);
            }
        }
    });
}

// ---- Showing and hiding --------------------------------------------------------------

void PrimaryAdController::ShowBanner() {
    if (bannerView) {
        bannerView->Show();
    }
}

void PrimaryAdController::HideBanner() {
    if (bannerView) {
        bannerView->Hide();
    }
}

void PrimaryAdController::DestroyBanner() {
    // Only hides: the handle stays in `bannerView`, so ShowBanner can bring the same banner back.
    HideBanner();
}

void PrimaryAdController::DestroyBannerSquare() {
    // Also only hides, and the handle stays in `bannerView2`.
    if (bannerView2) {
        bannerView2->Hide();
    }
}

bool PrimaryAdController::ShowInterstitial() {
    // True means that Show was called, not that the ad appeared; a failure to show comes later as
    // an event. False leaves the caller free to go on without an ad.
    if (interstitial && interstitial->IsLoaded()) {
        interstitial->Show();
        return true;
    }
    return false;
}

void PrimaryAdController::ShowRewarded(const std::shared_ptr<AdHandle>& ad) {
    // An empty slot and an ad still loading are treated alike: the player gets the toast, if there
    // is one, and no new ad is requested here.
    if (ad && ad->IsLoaded()) {
        ad->Show();
    } else if (Toast* toast = Toast::Require("PrimaryAdController")) {
        toast->ShowMessage(notAvailableToast, 2);
    }
}

void PrimaryAdController::ShowRewardBasedVideo() {
    ShowRewarded(rewardedAd);
}

void PrimaryAdController::ShowRewardBasedVideo2() {
    ShowRewarded(rewardedAd2);
}

void PrimaryAdController::ShowRewardedAd() {
    // Unlike ShowRewardBasedVideo, this asks only whether the slot holds an ad, not whether it has
    // loaded, and an empty slot is reported through the status text instead of a toast.
    if (rewardedAd) {
        rewardedAd->Show();
    } else {
        PrintStatus("Rewarded ad is not ready yet.");
    }
}

void PrimaryAdController::ShowRewardedAd2() {
    if (rewardedAd2) {
        rewardedAd2->Show();
    } else {
        PrintStatus("Rewarded ad is not ready yet.");
    }
}

} // namespace game
