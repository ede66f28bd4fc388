/*
 * Mutes and unmutes all sound through the listener volume: Start applies the stored flag to the
 * volume and the picture, and each click flips both and saves.
 */
#include "game/audio/ButtonMusicToggle.h"

#include "engine/audio/AudioSource.h"
#include "services/prefs/PlainPrefs.h"

namespace game {
namespace {

const auto registration = engine::Register<ButtonMusicToggle>("ButtonMusicToggle").Base<TButton>();

} // namespace

void ButtonMusicToggle::Start() {
    MyButton::Start();
    // A missing key reads as 0, which means not muted, so a first run starts with sound.
    if (services::PlainPrefs::GetInt(muteKey, 0) != 0) {
        SetIsOn(false);
        engine::AudioListener::SetVolume(0);
    } else {
        SetIsOn(true);
    }
}

void ButtonMusicToggle::OnButtonClick() {
    SetIsOn(!isOn);
    if (services::PlainPrefs::GetInt(muteKey, 0) == 0) {
        engine::AudioListener::SetVolume(0);
        services::PlainPrefs::SetInt(muteKey, 1);
    } else {
        engine::AudioListener::SetVolume(1);
        services::PlainPrefs::SetInt(muteKey, 0);
    }
    services::PlainPrefs::Save();
}

} // namespace game
