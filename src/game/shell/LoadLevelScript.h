#pragma once
// The loader behind the controls that leave menus, maps and ending screens: after a short
// delay on clocks that ignore the time scale it loads the next scene (or opens a web page),
// while a transition effect and a loading sound play and, depending on its settings, an
// interstitial or a rewarded video is shown first. Leaving for a story scene is always a
// resume: the scene named in "currentSceneName", at the block in "CurrBlockName" (handed on
// as "SkipIntroBlock"). Every routine sets the time scale back to 1 before it leaves.
//
// The first loader to wake while none is registered becomes `instance` (the play-again
// button reaches its scene's loader there); later ones leave the registration alone. Every
// loader works on its own fields.

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/Service.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace game {

class LoadLevelScript : public engine::Component, public engine::Service<LoadLevelScript> {
public:
    static constexpr const char* loadingMessage = "Loading...";

    float loadDelay = 1;
    float delayTime = 0;
    bool showMobileAds = true;
    bool isRewardedAd = false;
    bool SkipIntro = false;
    std::string urlName;
    std::string levelName;
    // A template copied (under this loader's scene) when a load or URL request starts.
    std::string transitionEffect;
    const engine::AudioClip* soundLoad = nullptr;
    std::string soundSourceTag = "GameController";
    engine::Ref<engine::Object> soundSource;
    engine::Ref<engine::Text> loadingText;
    std::vector<engine::Ref<engine::AudioSource>> allAudioSources;

    void Awake() override;
    void Start() override;

    void LoadLevel();
    void ContinueLevel(bool isRewarded);
    void RestartLevel();
    void LoadURL();
    void ShowRewardedAd();
    bool HasInternetConnection() const;

private:
    engine::Routine LoadRoutine(bool isRewarded);
    engine::Routine RestartRoutine();
    engine::Routine UrlRoutine();
    void PlayTransition();
};

} // namespace game
