/*
 * Connects game events to short clips: Start subscribes to button clicks and currency credits, and
 * each handler hands its clip to PlayClip, which passes it to the sound service if there is one.
 * PlayRefusal takes the same path but is called directly and finds its clip through the instance
 * set in Awake.
 */
#include "game/audio/SoundCues.h"

#include "engine/ui/Button.h"
#include "game/audio/Sound.h"
#include "game/core/CurrencyController.h"

namespace game {

namespace {

const auto registration = engine::Register<SoundCues>("SoundCues")
                              .Field("clickClip", &SoundCues::clickClip)
                              .Field("coinClip", &SoundCues::coinClip)
                              .Field("refusalClip", &SoundCues::refusalClip)
                              .Static("PlayRefusal", &SoundCues::PlayRefusal);

} // namespace

void SoundCues::Awake() {
    instance = this;
}

void SoundCues::Start() {
    clickConnection =
        engine::Button::clicked.Connect(this, [this](engine::Button&) { PlayClip(clickClip); });
    // The credited amount is ignored, so a large credit sounds the same as a small one.
    coinConnection =
        CurrencyController::onBallanceIncreased.Connect(this, [this](int) { PlayClip(coinClip); });
}

void SoundCues::PlayClip(const engine::AudioClip* clip) {
    if (Sound* sound = Sound::instance.Get()) {
        sound->Play(clip);
    }
}

void SoundCues::PlayRefusal() {
    if (SoundCues* cues = instance.Get()) {
        PlayClip(cues->refusalClip);
    }
}

} // namespace game
