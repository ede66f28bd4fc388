#pragma once

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Service.h"
#include "engine/audio/AudioSource.h"
#include "game/audio/MusicType.h"

#include <string_view>
#include <vector>

namespace game {

// Background music on the service holder. Switching to another kind fades the current track
// out in steps of 0.2 every 0.1 s of game time, then starts the new clip at full volume.
class Music : public engine::Component, public engine::Service<Music> {
public:
    using Type = MusicType;

    static constexpr const char* enabledKey = "music_enabled";
    static constexpr float fadeStep = 0.2f;
    static constexpr double fadeStepSeconds = 0.1;

    engine::Ref<engine::AudioSource> audioSource;
    std::vector<const engine::AudioClip*> musicClips;

    void Awake() override;

    static bool IsEnabled();
    static bool IsMuted() { return !IsEnabled(); }
    void SetEnabled(bool enabled, bool updateMusic);

    void Play(Type type);
    void Play() { Play(currentType); }
    // The same for content bindings that cannot name the service holder's object (a map's or
    // a story scene's music, started when the scene starts).
    static void PlayKind(Type type);
    void Stop();

    Type CurrentType() const { return currentType; }

private:
    void UpdateSetting();
    engine::Routine PlayNewMusic(Type type);

    Type currentType = Type::None;
};

} // namespace game
