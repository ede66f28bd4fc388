/*
 * Plays one background track at a time on a single audio source and stores whether music is on. A
 * switch runs as a routine that fades the old track out, swaps the clip and starts it if the
 * stored setting allows. Turning music off stops the source but keeps the current kind, so turning
 * it on again can start that kind's clip.
 */
#include "game/audio/Music.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "services/prefs/SecurePrefs.h"

#include <cstddef>

namespace game {

namespace {

const auto registration =
    engine::Register<Music>("Music")
        .Field("audioSource", &Music::audioSource)
        .Field("musicClips", &Music::musicClips)
        .Method("Play", static_cast<void (Music::*)(Music::Type)>(&Music::Play))
        .Method("Play", static_cast<void (Music::*)()>(&Music::Play))
        .Method("Stop", &Music::Stop)
        .Method("SetEnabled", &Music::SetEnabled)
        .Static("IsEnabled", &Music::IsEnabled)
        .Static("IsMuted", &Music::IsMuted)
        .Static("PlayKind", &Music::PlayKind);

} // namespace

void Music::Awake() {
    instance = this;
}

bool Music::IsEnabled() {
    return services::SecurePrefs::GetBool(enabledKey, true);
}

void Music::SetEnabled(bool enabled, bool updateMusic) {
    services::SecurePrefs::SetBool(enabledKey, enabled);
    if (updateMusic) {
        UpdateSetting();
    }
}

void Music::Play(Type type) {
    if (type == Type::None) {
        return;
    }
    // currentType changes only once a fade has ended, so during a fade this still compares with
    // the outgoing kind. The IsPlaying test lets the same kind start again after Stop.
    if (type == currentType && audioSource && audioSource->IsPlaying()) {
        return;
    }
    // Two quick switches run two fades side by side; the one that switches last wins.
    StartRoutine(PlayNewMusic(type));
}

void Music::PlayKind(Type type) {
    if (Music* music = Require("Music.PlayKind")) {
        music->Play(type);
    }
}

void Music::Stop() {
    if (audioSource) {
        audioSource->Stop();
    }
}

void Music::UpdateSetting() {
    if (!audioSource) {
        return;
    }
    if (IsEnabled()) {
        Play(currentType);
    } else {
        audioSource->Stop();
    }
}

engine::Routine Music::PlayNewMusic(Type type) {
    // From full volume this takes five steps (0.8, 0.6, 0.4, 0.2, about 0), roughly half a second.
    // Ending below 0.1 rather than at exactly 0 absorbs float rounding.
    while (audioSource && audioSource->volume >= 0.1f) {
        audioSource->volume -= fadeStep;
        co_await engine::WaitSeconds(fadeStepSeconds);
    }
    engine::AudioSource* source = audioSource.Get();
    if (!source) {
        engine::Log::Error("Music: " + Path() + " has no music source");
        co_return;
    }
    source->Stop();
    // Recorded even while music is off, because UpdateSetting passes it to Play later.
    currentType = type;
    const auto index = static_cast<std::size_t>(type);
    // A kind without a clip leaves the music stopped after the fade.
    source->clip = index < musicClips.size() ? musicClips[index] : nullptr;
    if (IsEnabled() && source->clip) {
        source->Play();
    }
    source->volume = 1.0f;
}

} // namespace game
