// Scene music with its fade, the effect player's flag, the mute button and volume fades.
#include "game/audio/Music.h"

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/audio/AudioSource.h"
#include "game/audio/ButtonMusicToggle.h"
#include "game/audio/FadeAudioSource.h"
#include "game/audio/Sound.h"
#include "services/prefs/PlainPrefs.h"
#include "services/prefs/SecurePrefs.h"
#include "support/TestWorld.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using game::Music;
using testing_support::TestWorld;

namespace {

// The clips are listed in the order the tests rely on: Music::Type::Menu is expected to play
// "music/menu", behind the null first entry, and Sound's Others::Match the first of otherClips.
const char* const audioScene = R"({"objects": [
  {"name": "Music", "components": [
     {"type": "Music", "audioSource": "Music/Source",
      "musicClips": [null, "music/menu", "music/main_0", "music/main_1", "music/main_2"]}],
   "children": [{"name": "Source", "components": [{"type": "AudioSource", "loop": true}]}]},
  {"name": "Sound", "components": [
     {"type": "Sound", "audioSource": "Sound/Effects", "loopAudioSource": "Sound/Loop",
      "otherClips": ["sfx/coin", "sfx/win"]}],
   "children": [{"name": "Effects", "components": [{"type": "AudioSource"}]},
                {"name": "Loop", "components": [{"type": "AudioSource"}]},
                {"name": "Other", "components": [{"type": "AudioSource"}]}]},
  {"name": "Mute", "components": [{"type": "Image"}, {"type": "Button"},
     {"type": "ButtonMusicToggle", "on": "ui/music_on", "off": "ui/music_off"}]}]})";

// Prepares the scene and the stores but does not boot, so that a test can save a setting first and
// see it picked up as the components start. Tests call Boot themselves.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.UseShippedAssets();
        world.Scene("audio", audioScene);
        world.OpenStores();
        // The listener volume is global and the mute tests change it, so it is put back to full
        // before each test.
        engine::AudioListener::SetVolume(1);
    }
    void Boot() {
        world.Boot();
        world.Frames(1);
    }
    Music& GetMusic() { return *Music::instance; }
    // The path must name an object with an AudioSource, since both lookups are dereferenced
    // unchecked.
    engine::AudioSource& Source(const char* path) {
        return *world.GetEngine().FindObject(path)->GetComponent<engine::AudioSource>();
    }
    // The distinct volumes of the music source, frame by frame, over `seconds`.
    std::vector<float> VolumesOver(double seconds) {
        // The list opens with the volume at the time of the call, so a step already taken by then
        // comes first.
        std::vector<float> volumes{Source("Music/Source").volume};
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            world.Frames(1);
            const float v = Source("Music/Source").volume;
            // Frames between two steps repeat the same volume and are skipped; the tolerance keeps
            // rounding from counting as a change.
            if (std::abs(v - volumes.back()) > 1e-4f) {
                volumes.push_back(v);
            }
        }
        return volumes;
    }

    TestWorld world;
};

} // namespace

TEST_F(AudioTest, SwitchingKindsFadesInFiveStepsThenPlaysTheNewClipAtFullVolume) {
    Boot();
    GetMusic().Play(Music::Type::Menu);
    // Five steps a tenth of a second apart, then the switch, all within about half a second.
    const std::vector<float> volumes = VolumesOver(0.6);
    // Each step takes off a fifth of full volume: 0.8 at once, then 0.6, 0.4, 0.2 and 0.0 at about
    // 0.4 s. The jump back to 1.0 is the new clip starting.
    const std::vector<float> expected{0.8f, 0.6f, 0.4f,
                                      0.2f, 0.0f, 1.0f}; // the first step runs at once
    // Fatal, because the loop below indexes volumes by the length of expected.
    ASSERT_EQ(volumes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(volumes[i], expected[i], 1e-4f) << "step " << i;
    }
    EXPECT_EQ(GetMusic().CurrentType(), Music::Type::Menu);
    EXPECT_TRUE(Source("Music/Source").IsPlaying());
    EXPECT_FLOAT_EQ(Source("Music/Source").volume, 1.0f);
    EXPECT_EQ(Source("Music/Source").clip->name, "music/menu");
}

TEST_F(AudioTest, PlayingTheKindAlreadyPlayingOrNoneChangesNothing) {
    Boot();
    GetMusic().Play(Music::Type::Main_0);
    world.Seconds(1);
    // Starting the same clip again would leave the clip and the playing state looking unchanged;
    // only the play count gives it away.
    const auto plays = Source("Music/Source").PlayCount();
    GetMusic().Play(Music::Type::Main_0);
    // None is not a request to stop: the current music plays on.
    GetMusic().Play(Music::Type::None);
    world.Seconds(1);
    EXPECT_EQ(Source("Music/Source").PlayCount(), plays);
    EXPECT_FLOAT_EQ(Source("Music/Source").volume, 1.0f);
}

TEST_F(AudioTest, WithMusicDisabledTheSwitchHappensSilentlyAndEnablingStartsIt) {
    services::SecurePrefs::SetBool(Music::enabledKey, false);
    Boot();
    GetMusic().Play(Music::Type::Main_1);
    world.Seconds(1);
    // The kind is remembered although nothing is heard, which lets enabling the music later start
    // the right clip without another Play.
    EXPECT_EQ(GetMusic().CurrentType(), Music::Type::Main_1);
    EXPECT_FALSE(Source("Music/Source").IsPlaying());
    EXPECT_FLOAT_EQ(Source("Music/Source").volume, 1.0f);
    GetMusic().SetEnabled(true, true);
    world.Seconds(1);
    EXPECT_TRUE(Source("Music/Source").IsPlaying());
    GetMusic().SetEnabled(false, true);
    EXPECT_FALSE(Source("Music/Source").IsPlaying()) << "disabling stops at once";
}

TEST_F(AudioTest, TheSoundFlagGatesOnlyPlayingASource) {
    services::SecurePrefs::SetBool(game::Sound::enabledKey, false);
    Boot();
    game::Sound& sound = *game::Sound::instance;
    sound.Play(Source("Sound/Other"));
    EXPECT_FALSE(Source("Sound/Other").IsPlaying());
    // With the flag off, a one-shot is still played, and its volume is written to the effects
    // source itself.
    sound.Play(game::Sound::Others::Win, 0.5f);
    EXPECT_EQ(Source("Sound/Effects").OneShotCount(), 1u);
    EXPECT_FLOAT_EQ(Source("Sound/Effects").volume, 0.5f);
    sound.PlayLooping(game::Sound::Others::Match, 0.3f);
    EXPECT_EQ(Source("Sound/Loop").LastOneShot()->name, "sfx/coin");
}

TEST_F(AudioTest, TheMuteButtonSilencesEverythingAndTwoClicksReturnToTheStart) {
    Boot();
    auto& button = *world.GetEngine().FindObject("Mute")->GetComponent<engine::Button>();
    auto& toggle = *world.GetEngine().FindObject("Mute")->GetComponent<game::ButtonMusicToggle>();
    EXPECT_TRUE(toggle.isOn);
    button.Click();
    EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 0.0f);
    // The saved value is 1 when muted while isOn is true when sound is heard, so the two are
    // always opposite here.
    EXPECT_EQ(services::PlainPrefs::GetInt("Mute"), 1);
    EXPECT_FALSE(toggle.isOn);
    button.Click();
    EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 1.0f);
    EXPECT_EQ(services::PlainPrefs::GetInt("Mute"), 0);
    EXPECT_TRUE(toggle.isOn);
}

TEST_F(AudioTest, ASavedMuteSilencesTheGameWhenTheButtonStarts) {
    // Saved before Boot, because the button reads it as it starts.
    services::PlainPrefs::SetInt("Mute", 1);
    Boot();
    EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 0.0f);
    EXPECT_FALSE(
        world.GetEngine().FindObject("Mute")->GetComponent<game::ButtonMusicToggle>()->isOn);
}

TEST_F(AudioTest, AFadeRunsAlongAStraightLineAndEndsExactlyOnTheTarget) {
    Boot();
    engine::AudioSource& source = Source("Sound/Other");
    source.volume = 0.2f;
    // The fade is a routine that needs a component to run it; Music only lends itself as the host
    // and its own source is not involved. The arguments after the source are the duration and then
    // the target.
    GetMusic().StartRoutine(game::FadeAudioSource::StartFade(&source, 1.0f, 1.0f));
    world.Seconds(0.5);
    // Halfway the line gives 0.2 + 0.5 * 0.8 = 0.6. A frame moves the volume by about 0.013, so
    // the tolerance allows for a few frames either way.
    EXPECT_NEAR(source.volume, 0.6f, 0.05f);
    // Runs well past the end of the fade, so a volume that overshot the target or stopped just
    // short of it would show.
    world.Seconds(1);
    EXPECT_FLOAT_EQ(source.volume, 1.0f);
    source.volume = 0.4f;
    GetMusic().StartRoutine(game::FadeAudioSource::StartFade(&source, 0.0f, 1.0f));
    world.Frames(2);
    EXPECT_FLOAT_EQ(source.volume, 0.4f) << "a zero duration touches nothing";
}
