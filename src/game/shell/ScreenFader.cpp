/*
 * Uncovers the screen after a scene load. While enabled, the fader listens for loaded scenes; if
 * its animator rests in the covered state, it fires the fade-in trigger and lets a timer finish
 * the job. Connecting in OnEnable and disconnecting in OnDisable keeps a disabled fader from
 * reacting to loads.
 */
#include "game/shell/ScreenFader.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Image.h"
#include "game/kit/Timer.h"

namespace game {

namespace {

const auto registration = engine::Register<ScreenFader>("ScreenFader")
                              .Field("animator", &ScreenFader::animator)
                              .Field("cover", &ScreenFader::cover)
                              .Method("FadeIn", &ScreenFader::FadeInNow);

} // namespace

void ScreenFader::Awake() {
    instance = this;
    if (!animator) {
        animator = GetObject().GetComponent<engine::Animator>();
    }
    if (!cover) {
        cover = GetObject().GetComponent<engine::Image>();
    }
}

void ScreenFader::OnEnable() {
    sceneLoaded = engine::SceneManager::SceneLoaded().Connect(
        this, [this](const engine::Scene& scene, engine::LoadSceneMode mode) {
            OnLevelFinishedLoading(scene, mode);
        });
}

void ScreenFader::OnDisable() {
    sceneLoaded.Disconnect();
}

void ScreenFader::OnLevelFinishedLoading(const engine::Scene&, engine::LoadSceneMode) {
    if (animator && animator->IsInState(coveredState)) {
        FadeIn({});
    }
}

// Without an animator the call ends at the error line and onComplete is not called. Otherwise the
// first child is hidden at once, while the cover keeps drawing until the timer fires.
void ScreenFader::FadeIn(std::function<void()> onComplete) {
    if (!animator) {
        engine::Log::Error("ScreenFader: " + Path() + " has no animation controller");
        return;
    }
    animator->SetTrigger(fadeInTrigger);
    if (engine::Object* first = GetObject().Child(0)) {
        first->SetActive(false);
    }
    Timer::Schedule(this, DURATION, [this, onComplete = std::move(onComplete)] {
        if (cover) {
            cover->SetEnabled(false);
        }
        // Runs after the cover is switched off, so the callback finds the screen already clear.
        if (onComplete) {
            onComplete();
        }
    });
}

} // namespace game
