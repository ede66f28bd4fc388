/*
 * Turns a request into a timed exit. LoadLevel stores the intro setting and deals with ads, then
 * hands over to ContinueLevel; RestartLevel and LoadURL skip both steps. Each of these three
 * stamps delayTime, starts its routine and plays the transition, and the routine polls Waiting
 * until loadDelay has passed. All routines share delayTime, so a later request of another kind
 * also pushes back one that is still waiting.
 */
#include "game/shell/LoadLevelScript.h"

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "engine/Time.h"
#include "game/ads/PrimaryAdController.h"
#include "game/ads/SecondaryAdController.h"
#include "game/core/PrefKeys.h"
#include "services/prefs/PlainPrefs.h"

namespace game {

namespace {

const auto registration =
    engine::Register<LoadLevelScript>("LoadLevelScript")
        .Field("loadDelay", &LoadLevelScript::loadDelay)
        .Field("showMobileAds", &LoadLevelScript::showMobileAds)
        .Field("isRewardedAd", &LoadLevelScript::isRewardedAd)
        .Field("SkipIntro", &LoadLevelScript::SkipIntro)
        .Field("urlName", &LoadLevelScript::urlName)
        .Field("levelName", &LoadLevelScript::levelName)
        .Field("transitionEffect", &LoadLevelScript::transitionEffect)
        .Field("soundLoad", &LoadLevelScript::soundLoad)
        .Field("soundSourceTag", &LoadLevelScript::soundSourceTag)
        .Field("soundSource", &LoadLevelScript::soundSource)
        .Field("loadingText", &LoadLevelScript::loadingText)
        .Field("delayTime", &LoadLevelScript::delayTime)
        .Method("LoadLevel", &LoadLevelScript::LoadLevel)
        .Method("ContinueLevel", &LoadLevelScript::ContinueLevel)
        .Method("RestartLevel", &LoadLevelScript::RestartLevel)
        .Method("LoadURL", &LoadLevelScript::LoadURL)
        .Method("ShowRewardedAd", &LoadLevelScript::ShowRewardedAd)
        .Method("HasInternetConnection", &LoadLevelScript::HasInternetConnection);

float UnscaledNow() {
    return static_cast<float>(engine::Time::UnscaledTime());
}

// The start is kept as a 32-bit float, which rounds a clock reading by up to a few
// microseconds; a delay counts as run once it is within this margin, so a one-second delay
// is 60 frames and not sometimes 61.
constexpr double margin = 1e-4;

// Adds in double, so the sum brings no float rounding of its own. With start 10 and delay 1 it
// turns false once now reaches about 10.9999.
bool Waiting(double now, float start, float delay) {
    return now + margin < static_cast<double>(start) + static_cast<double>(delay);
}

void HideSquareBanner() {
    if (PrimaryAdController* ads = PrimaryAdController::instance.Get()) {
        ads->DestroyBannerSquare();
    }
}

} // namespace

void LoadLevelScript::Awake() {
    if (!instance) {
        instance = this;
    }
}

void LoadLevelScript::Start() {
    // A source that is already set wins over the tag. If the tag finds nothing the reference stays
    // empty and PlayTransition plays no sound.
    if (!soundSource) {
        if (engine::Object* tagged = engine::Engine::Get().FindWithTag(soundSourceTag)) {
            soundSource = tagged;
        }
    }
}

bool LoadLevelScript::HasInternetConnection() const {
    return engine::Application::InternetReachability() != engine::NetworkReachability::NotReachable;
}

void LoadLevelScript::LoadLevel() {
    // The flag is looked up under the saved scene's name, and a missing entry counts as ads not
    // removed. It gates only the interstitial: the rewarded branch below returns before it is
    // tested.
    const bool adsRemoved =
        services::PlainPrefs::GetInt(PrefKeys::AdsRemoved(PrefKeys::CurrentSceneName()), 0) != 0;
    if (engine::Text* text = loadingText.Get()) {
        text->SetText(loadingMessage);
    }
    engine::Log::Info("Levelname : " + levelName);
    // Stored ahead of the ad branches, so the setting is also saved on the rewarded path, which
    // returns early.
    services::PlainPrefs::SetInt(PrefKeys::SKIP_INTRO, SkipIntro ? 1 : 0);
    services::PlainPrefs::Save();
    if (showMobileAds) {
        if (isRewardedAd) {
            // The level goes on only when the reward arrives (its listener calls
            // ContinueLevel(true)).
            ShowRewardedAd();
            return;
        }
        if (!adsRemoved && HasInternetConnection()) {
            PrimaryAdController* primary = PrimaryAdController::instance.Get();
            // The secondary network is asked when the primary controller is absent or has no
            // interstitial loaded. Neither call is waited for: ContinueLevel follows in the same
            // pass and starts the delay.
            if (primary && primary->interstitial && primary->interstitial->IsLoaded()) {
                primary->interstitial->Show();
            } else if (SecondaryAdController* secondary = SecondaryAdController::instance.Get()) {
                secondary->ShowSecondaryInterstitial();
            }
        }
    }
    ContinueLevel(false);
}

// Prefers the rewarded video and falls back on the primary interstitial. Unlike LoadLevel, it does
// not check the ads-removed flag or the connection, and it does not turn to the secondary network.
void LoadLevelScript::ShowRewardedAd() {
    PrimaryAdController* primary = PrimaryAdController::instance.Get();
    if (!primary) {
        return;
    }
    if (primary->rewardedAd && primary->rewardedAd->IsLoaded()) {
        primary->ShowRewardBasedVideo();
    } else if (primary->interstitial && primary->interstitial->IsLoaded()) {
        primary->interstitial->Show();
    }
}

void LoadLevelScript::PlayTransition() {
    if (!transitionEffect.empty()) {
        engine::Instantiate(transitionEffect);
    }
    // The sound needs a source object, a clip and an AudioSource on that object; if one is
    // lacking, the exit goes on silently.
    if (engine::Object* source = soundSource.Get(); source && soundLoad) {
        if (auto* audio = source->GetComponent<engine::AudioSource>()) {
            audio->PlayOneShot(soundLoad);
        }
    }
}

void LoadLevelScript::ContinueLevel(bool isRewarded) {
    // Must be stamped before the routine starts. With the value of an earlier request, the first
    // check could find the delay already over and load at once.
    delayTime = UnscaledNow();
    engine::Log::Info(std::string("ExecuteLoadLevel isRewarded : ") +
                      (isRewarded ? "True" : "False"));
    StartRoutine(LoadRoutine(isRewarded));
    PlayTransition();
    // Rebuilt on each request, so the list holds the sources found this time and none from before.
    // RestartLevel and LoadURL do not stop other audio.
    allAudioSources.clear();
    for (engine::Component* c :
         engine::Engine::Get().FindComponents(engine::TypeOf<engine::AudioSource>())) {
        auto* source = static_cast<engine::AudioSource*>(c);
        allAudioSources.emplace_back(source);
        source->Stop();
    }
}

engine::Routine LoadLevelScript::LoadRoutine(bool /*isRewarded*/) {
    // delayTime is read at each check: a second request moves the end for both routines.
    while (Waiting(engine::Time::UnscaledTime(), delayTime, loadDelay)) {
        co_await engine::EndOfFrame();
    }
    // A pause may have left the scale at 0, which would freeze the next scene's game time. The
    // wait above still ends in that case, since it reads the unscaled clock.
    engine::Time::SetTimeScale(1);
    // Only these three names pick a scene directly. Any other levelName, even an empty one, is not
    // used as a scene name and leads to the resume branch. The square banner is destroyed for the
    // menu and for a resume, but not for the two maps.
    if (levelName == "mainMenu") {
        HideSquareBanner();
        engine::SceneManager::LoadScene("mainMenu");
    } else if (levelName == "selectEpisode" || levelName == "selectEpisodeProlog") {
        engine::SceneManager::LoadScene(levelName);
    } else {
        // A resume, rewarded or not: the saved scene at the saved block.
        HideSquareBanner();
        const std::string scene = PrefKeys::CurrentSceneName();
        // Copied before the load, so the block is in place when the story scene starts.
        // MainMenuManager clears this key whenever the menu starts.
        services::PlainPrefs::SetString(
            PrefKeys::SKIP_INTRO_BLOCK,
            services::PlainPrefs::GetString(PrefKeys::CURR_BLOCK_NAME, ""));
        engine::SceneManager::LoadScene(scene);
    }
}

// Reloads the active scene rather than the saved one, with no ad and without touching the saved
// intro setting or block.
void LoadLevelScript::RestartLevel() {
    delayTime = UnscaledNow();
    StartRoutine(RestartRoutine());
    PlayTransition();
}

engine::Routine LoadLevelScript::RestartRoutine() {
    while (Waiting(engine::Time::UnscaledTime(), delayTime, loadDelay)) {
        co_await engine::EndOfFrame();
    }
    engine::Time::SetTimeScale(1);
    engine::SceneManager::LoadScene(engine::SceneManager::ActiveSceneName());
}

void LoadLevelScript::LoadURL() {
    delayTime = UnscaledNow();
    StartRoutine(UrlRoutine());
    PlayTransition();
}

engine::Routine LoadLevelScript::UrlRoutine() {
    // The start is taken from the unscaled clock and compared with the real time since
    // start-up, as the two agree. Checked every frame rather than at fixed steps: fixed steps
    // follow the scaled clock and stop when the time scale is 0.
    while (Waiting(engine::Time::RealTime(), delayTime, loadDelay)) {
        co_await engine::NextFrame();
    }
    engine::Time::SetTimeScale(1);
    engine::Application::OpenURL(urlName);
}

} // namespace game
