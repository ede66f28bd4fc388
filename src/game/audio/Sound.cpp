/*
 * Plays short effects as one-shots on one audio source and the "looping" kinds on a second, so
 * those can be stopped separately. Clips arrive directly, by kind through the otherClips table, or
 * by name through the engine's resources; a kind without a clip is silent, while an unknown name
 * is logged. The on/off setting lives in the stored preferences, not in the component, which is
 * why it can be read and changed without an instance.
 */
#include "game/audio/Sound.h"

#include "engine/Log.h"
#include "services/prefs/SecurePrefs.h"

#include <cstddef>

namespace game {

namespace {

const auto registration =
    engine::Register<Sound>("Sound")
        .Field("audioSource", &Sound::audioSource)
        .Field("loopAudioSource", &Sound::loopAudioSource)
        .Field("buttonClips", &Sound::buttonClips)
        .Field("otherClips", &Sound::otherClips)
        .Method("Play", static_cast<void (Sound::*)(const engine::AudioClip*)>(&Sound::Play))
        .Method("Play", static_cast<void (Sound::*)(Sound::Others, float)>(&Sound::Play))
        // Bindings tell overloads apart by their number of arguments: the form that starts an
        // audio source, which also takes one, is bound by this name.
        .Method("PlaySource", &Sound::PlaySource)
        .Method("PlayLooping", &Sound::PlayLooping)
        .Method("StopLooping", &Sound::StopLooping)
        .Method("PlayButton", &Sound::PlayButton)
        .Method("PlayEffect", &Sound::PlayEffect)
        .Static("SetEnabled", &Sound::SetEnabled)
        .Static("IsEnabled", &Sound::IsEnabled)
        .Static("IsMuted", &Sound::IsMuted);

} // namespace

void Sound::Awake() {
    instance = this;
}

bool Sound::IsEnabled() {
    return services::SecurePrefs::GetBool(enabledKey, true);
}

void Sound::SetEnabled(bool enabled) {
    services::SecurePrefs::SetBool(enabledKey, enabled);
}

void Sound::Play(const engine::AudioClip* clip) {
    if (audioSource && clip) {
        audioSource->PlayOneShot(clip, 1);
    }
}

// The setting is read at each call, so a change affects the next start and leaves a source that is
// already playing alone.
void Sound::Play(engine::AudioSource& source) {
    if (IsEnabled()) {
        source.Play();
    }
}

// Bindings hand over a handle that may be empty; it is resolved here because the overload taking a
// reference needs a live source.
void Sound::PlaySource(engine::Ref<engine::AudioSource> source) {
    if (engine::AudioSource* target = source.Get()) {
        Play(*target);
    } else {
        engine::Log::Warning("Sound.PlaySource: no audio source to play");
    }
}

const engine::AudioClip* Sound::OtherClip(Others kind) const {
    // The kind's number is the table index: Win is 1, so it needs at least two entries, and with
    // one entry the result is null. A negative number would become a huge unsigned index and fail
    // the same bounds check.
    const auto index = static_cast<std::size_t>(kind);
    return index < otherClips.size() ? otherClips[index] : nullptr;
}

void Sound::Play(Others kind, float volume) {
    if (!audioSource) {
        return;
    }
    // The volume is set on the source and the one-shot is played at scale 1. It stays there
    // afterwards, so a later Play(clip) uses it too, and it is set even when the kind has no clip.
    audioSource->volume = volume;
    if (const engine::AudioClip* clip = OtherClip(kind)) {
        audioSource->PlayOneShot(clip, 1);
    }
}

void Sound::PlayLooping(Others kind, float volume) {
    if (!loopAudioSource) {
        return;
    }
    loopAudioSource->volume = volume;
    if (const engine::AudioClip* clip = OtherClip(kind)) {
        loopAudioSource->PlayOneShot(clip, 1);
    }
}

void Sound::StopLooping() {
    if (loopAudioSource) {
        loopAudioSource->Stop();
    }
}

void Sound::PlayEffect(const std::string& clipName) {
    const engine::AudioClip* clip = engine::Resources::FindClip(clipName);
    if (!clip) {
        engine::Log::Error("Sound: no sound named \"" + clipName + "\"");
        return;
    }
    Play(clip);
}

} // namespace game
