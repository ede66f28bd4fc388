#pragma once

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/Reflection.h"
#include "engine/Service.h"
#include "engine/audio/AudioSource.h"

#include <string_view>
#include <vector>

namespace game {

enum class SoundButton { Default = 0 };
enum class SoundOthers { Match = 0, Win = 1 };

// Sound effects on the service holder: one-shots on one source, "looping" effects (played
// once) on a second.
class Sound : public engine::Component, public engine::Service<Sound> {
public:
    using Button = SoundButton;
    using Others = SoundOthers;

    static constexpr const char* enabledKey = "sound_enabled";

    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::AudioSource> loopAudioSource;
    std::vector<const engine::AudioClip*> buttonClips;
    std::vector<const engine::AudioClip*> otherClips;

    void Awake() override;

    static bool IsEnabled();
    static bool IsMuted() { return !IsEnabled(); }
    static void SetEnabled(bool enabled);
    void UpdateSetting() {}

    void Play(const engine::AudioClip* clip);
    void Play(engine::AudioSource& source);
    void PlaySource(engine::Ref<engine::AudioSource> source);
    void PlayButton(Button) {}
    void Play(Others kind, float volume);
    void PlayLooping(Others kind, float volume);
    void StopLooping();

    // Plays a clip by its name under sounds/ ("sfx/coin"); for content and code that want a
    // short effect without holding the clip. An unknown name logs and plays nothing.
    void PlayEffect(const std::string& clipName);

private:
    const engine::AudioClip* OtherClip(Others kind) const;
};

} // namespace game

template <> struct engine::EnumNames<game::SoundButton> {
    static constexpr std::pair<const char*, int> table[] = {{"Default", 0}};
    static_assert(engine::NamesCoverEnum(table, game::SoundButton::Default));
    static constexpr std::span<const std::pair<const char*, int>> names{table};
};

template <> struct engine::EnumNames<game::SoundOthers> {
    static constexpr std::pair<const char*, int> table[] = {{"Match", 0}, {"Win", 1}};
    static_assert(engine::NamesCoverEnum(table, game::SoundOthers::Win));
    static constexpr std::span<const std::pair<const char*, int>> names{table};
};
