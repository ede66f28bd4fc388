/*
 * Runs the game-over screen on timers and one waiting routine. Start samples the connection once
 * and schedules the banner, the menu button and the connection check. CheckConnection then waits
 * until the device is online before it reveals one of the two retry buttons. The sample in
 * hasInternetFirst also decides which of the two places asks for the banner.
 */
#include "game/episodes/GameOverManager.h"

#include "engine/Application.h"
#include "engine/Object.h"
#include "game/ads/PrimaryAdController.h"
#include "game/core/ConfigController.h"
#include "services/adnet/SecondaryNetwork.h"
#include "services/prefs/PlainPrefs.h"

namespace game {
namespace {

// Start hands three of these method names to Invoke as strings, so a rename has to be made in both
// places.
const auto registration =
    engine::Register<GameOverManager>("GameOverManager")
        .Field("btnPlayRewardedAgain", &GameOverManager::btnPlayRewardedAgain)
        .Field("btnPlayAgain", &GameOverManager::btnPlayAgain)
        .Field("btnMainMenu", &GameOverManager::btnMainMenu)
        .Field("internetInfo", &GameOverManager::internetInfo)
        .Field("hasInternetFirst", &GameOverManager::hasInternetFirst)
        .Method("RequestBanner", &GameOverManager::RequestBanner)
        .Method("CheckConnectionDelay", &GameOverManager::CheckConnectionDelay)
        .Method("ShowButton", &GameOverManager::ShowButton)
        .Static("HasInternetConnection", &GameOverManager::HasInternetConnection);

void Reveal(const engine::Ref<engine::Object>& button) {
    if (button) {
        button->SetActive(true);
    }
}

bool AdsRemovedForEpisode() {
    // With no scene stored, the flag of "scene1" is the one consulted.
    const std::string scene = services::PlainPrefs::GetString("currentSceneName", "scene1");
    return services::PlainPrefs::GetInt("adsRemoved_" + scene, 0) == 1;
}

bool FirstRewardedReady() {
    // A missing controller or a missing ad counts as not ready, which leads to the plain retry
    // button.
    const PrimaryAdController* ads = PrimaryAdController::instance.Get();
    return ads && ads->rewardedAd && ads->rewardedAd->IsLoaded();
}

} // namespace

bool GameOverManager::HasInternetConnection() {
    return engine::Application::InternetReachability() != engine::NetworkReachability::NotReachable;
}

void GameOverManager::Start() {
    hasInternetFirst = HasInternetConnection();
    if (hasInternetFirst) {
        Invoke("RequestBanner", bannerDelay);
    }
    // Timed apart from the menu button, so a player who stays offline can still leave.
    Invoke("CheckConnectionDelay", revealDelay);
    Invoke("ShowButton", revealDelay);
}

void GameOverManager::OnDestroy() {
    if (PrimaryAdController* ads = PrimaryAdController::instance.Get()) {
        ads->DestroyBannerSquare();
    }
}

void GameOverManager::RequestBanner() {
    if (PrimaryAdController* ads = PrimaryAdController::Require("GameOverManager")) {
        ads->RequestBannerSquare();
    }
}

void GameOverManager::ShowButton() {
    Reveal(btnMainMenu);
}

void GameOverManager::CheckConnectionDelay() {
    // The check has to run as a routine because it may wait many times between tries.
    StartRoutine(CheckConnection());
}

void GameOverManager::SetInfo(const std::string& text) {
    if (internetInfo) {
        internetInfo->SetText(text);
    }
}

engine::Routine GameOverManager::CheckConnection() {
    // Offline at 3 seconds and online at 4, the screen notices at about 5, on the next recheck.
    // When already online, the loop is skipped without a wait.
    while (!HasInternetConnection()) {
        SetInfo(InPlayersLanguage(offlineNotice));
        co_await engine::WaitSeconds(recheckSeconds);
    }
    // Keyed to the sample from Start: a connection that was there then and dropped later does not
    // bring a second initialisation.
    if (!hasInternetFirst) {
        if (auto* network = services::adnet::SecondaryNetwork::Get()) {
            network->Initialize(ConfigController::Config().adUnits.SecondaryAndroidGameId(), false,
                                {});
        }
    }
    SetInfo("");
    // Readiness is read at this moment, after the wait; an ad that loads later does not change the
    // button.
    if (!AdsRemovedForEpisode() && FirstRewardedReady()) {
        Reveal(btnPlayRewardedAgain);
    } else {
        Reveal(btnPlayAgain);
    }
    // Start asked for no banner in this case, so this is the request that makes up for it.
    if (!hasInternetFirst) {
        RequestBanner();
    }
}

} // namespace game
