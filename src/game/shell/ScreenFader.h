#pragma once

#include "engine/Animation.h"
#include "engine/Component.h"
#include "engine/Scene.h"
#include "engine/Service.h"
#include "engine/Signal.h"

#include <functional>

namespace game {

// A full-screen cover with an animation controller. After every scene load that finds it in
// its covered state ("ScreenFader_Out") it fades in: the cover stops drawing DURATION seconds
// later. Unless set, the animation controller and the cover (an image) are taken from the
// fader's own object.
class ScreenFader : public engine::Component, public engine::Service<ScreenFader> {
public:
    static constexpr double DURATION = 0.37;
    static constexpr const char* coveredState = "ScreenFader_Out";
    static constexpr const char* fadeInTrigger = "fade_in";

    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Component> cover;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void FadeIn(std::function<void()> onComplete);
    void FadeInNow() { FadeIn({}); }
    void OnLevelFinishedLoading(const engine::Scene& scene, engine::LoadSceneMode mode);

private:
    engine::Connection sceneLoaded;
};

} // namespace game
