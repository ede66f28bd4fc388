#pragma once

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/Service.h"
#include "engine/Signal.h"

namespace game {

// The small sounds a player expects, played through the sound service: a click on every
// button, a coin chime on every credit and a soft refusal when the game says no (too few
// coins or diamonds). It sits on the service holder beside the sound service.
class SoundCues : public engine::Component, public engine::Service<SoundCues> {
public:
    const engine::AudioClip* clickClip = nullptr;
    const engine::AudioClip* coinClip = nullptr;
    const engine::AudioClip* refusalClip = nullptr;

    void Awake() override;
    void Start() override;

    // For the places that refuse a purchase or a paid choice; nothing without the service.
    static void PlayRefusal();

private:
    static void PlayClip(const engine::AudioClip* clip);

    engine::Connection clickConnection;
    engine::Connection coinConnection;
};

} // namespace game
