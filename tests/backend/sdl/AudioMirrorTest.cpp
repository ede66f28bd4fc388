/*
 * Checks that what the mixer plays follows the state of the engine's audio sources. The tests
 * change a source of a small two-object scene, call Sync to carry that state over, then ask the
 * mirror which channel the source has and the mixer what that channel is doing. A change is heard
 * only after the next Sync, so a check always follows one. Time is an argument of Sync, in
 * seconds, which lets the silence test run through its timeline without waiting.
 */
#ifdef KISAH_HAVE_SDL

#include "backend/sdl/AudioMirror.h"

#include "backend/sdl/MixerLibrary.h"
#include "backend/sdl/SoundMixer.h"
#include "engine/Assets.h"
#include "engine/audio/AudioSource.h"
#include "support/TestWorld.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace {

using engine::AudioSource;

// The mixer the mirror plays through, asked directly about its channels.
const backend::MixerLibrary& Mix() {
    std::string error;
    return *backend::MixerLibrary::Get(error);
}

// The mixer plays on SDL's silent device, so this runs without a sound card.
class AudioMirrorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Opened after the driver variable is set, because SDL reads it when its audio starts; the
        // other way round the real sound device would be used.
        ASSERT_TRUE(mirror.Open());
        world.UseShippedAssets();
        world.Scene("sounds", R"({"objects": [
          {"name": "Music", "components": [{"type": "AudioSource", "clip": "music/menu", "loop": true, "volume": 0.5}]},
          {"name": "Effects", "components": [{"type": "AudioSource", "clip": "sfx/button"}]}]})");
        world.Boot();
        world.Frames(1);
        // The engine owns both sources. These pointers are good until their object is destroyed,
        // and the test that destroys Music does not touch its pointer afterwards.
        music = world.GetEngine().FindObject("Music")->GetComponent<AudioSource>();
        effects = world.GetEngine().FindObject("Effects")->GetComponent<AudioSource>();
    }
    void TearDown() override {
        // The listener's volume is static and outlives the fixture: a test that left it at 0 or
        // 0.5 would change the volumes seen by the next one.
        engine::AudioListener::SetVolume(1);
        mirror.Close();
    }
    // With the default time of 0 the clock stands still, so the closing of a silent device cannot
    // interfere with tests that do not ask for it.
    void Sync(bool paused = false, double now = 0) { mirror.Sync(world.GetEngine(), paused, now); }

    testing_support::TestWorld world;
    backend::AudioMirror mirror;
    AudioSource* music = nullptr;
    AudioSource* effects = nullptr;
};

TEST_F(AudioMirrorTest, APlayingSourcePlaysOnItsOwnChannelAtItsVolumeTimesTheListeners) {
    Sync();
    EXPECT_EQ(mirror.ChannelOf(*music), -1) << "nothing plays before Play";
    music->Play();
    Sync();
    const int channel = mirror.ChannelOf(*music);
    ASSERT_GE(channel, 0);
    EXPECT_TRUE(Mix().Playing(channel));
    // A volume of -1 reads without setting. The scene's 0.5 of the mixer's full 128 is 64, and the
    // listener's 0.5 below halves that to 32.
    EXPECT_EQ(Mix().Volume(channel, -1), 64);
    engine::AudioListener::SetVolume(0.5f);
    Sync();
    EXPECT_EQ(Mix().Volume(channel, -1), 32);
    music->mute = true;
    Sync();
    EXPECT_EQ(Mix().Volume(channel, -1), 0);
    EXPECT_TRUE(Mix().Playing(channel)) << "muted, not stopped";
}

TEST_F(AudioMirrorTest, PauseKeepsTheChannelStopGivesItBack) {
    music->Play();
    Sync();
    const int channel = mirror.ChannelOf(*music);
    world.Frames(2); // playback time moves on
    music->Pause();
    Sync();
    EXPECT_TRUE(Mix().Paused(channel));
    music->UnPause();
    Sync();
    EXPECT_FALSE(Mix().Paused(channel));
    music->Stop();
    Sync();
    // Once stopped, the source has no channel to ask for, so the number saved earlier is used to
    // see that the mixer fell silent there.
    EXPECT_EQ(mirror.ChannelOf(*music), -1);
    EXPECT_FALSE(Mix().Playing(channel));
}

TEST_F(AudioMirrorTest, PlayingAgainRestartsAndAnotherClipReplacesTheSound) {
    music->Play();
    Sync();
    const int channel = mirror.ChannelOf(*music);
    // Kept for comparison and not read later, as the chunk of a replaced track may be freed by
    // then.
    Mix_Chunk* first = Mix().GetChunk(channel);
    // No second Play: Sync itself has to notice that the clip of a playing source changed.
    music->clip = engine::Resources::FindClip("music/main_0");
    Sync();
    EXPECT_NE(Mix().GetChunk(channel), first);
    EXPECT_TRUE(Mix().Playing(channel));
}

TEST_F(AudioMirrorTest, MusicNothingPlaysAnyMoreIsLetGoEffectsStay) {
    music->Play();
    effects->Play();
    Sync();
    // The count starts with music/menu and sfx/button. Swapping the track drops one and loads one,
    // 2 - 1 + 1 = 2; stopping both sources drops the track and keeps the effect, leaving 1.
    ASSERT_EQ(mirror.LoadedClips(), 2u);
    music->clip = engine::Resources::FindClip("music/main_0");
    Sync();
    EXPECT_EQ(mirror.LoadedClips(), 2u) << "the replaced track goes, the new one comes";
    EXPECT_TRUE(Mix().Playing(mirror.ChannelOf(*music)));
    music->Pause();
    Sync();
    EXPECT_EQ(mirror.LoadedClips(), 2u) << "a paused track keeps its place";
    music->Stop();
    effects->Stop();
    Sync();
    EXPECT_EQ(mirror.LoadedClips(), 1u) << "the stopped track goes, the short effect stays";
    music->Play();
    Sync();
    EXPECT_TRUE(Mix().Playing(mirror.ChannelOf(*music))) << "played again, it loads again";
}

// The reading voice's lines are sounds made in memory: each plays from its bytes, and goes
// from the mixer as soon as nothing plays it, however short; the music it lowers keeps
// playing at its volume times its duck.
TEST_F(AudioMirrorTest, ASoundMadeInMemoryPlaysAndGoesWhenItStopsAndTheDuckLowersTheMusic) {
    music->Play();
    Sync();
    const auto loaded = mirror.LoadedClips();
    // Half a second of a quiet tone, 16-bit mono at 22,050 Hz.
    std::string wav = "RIFF";
    // Writes the low bytes of v, least significant first, as WAV files want them: put(22050, 4)
    // gives 0x22, 0x56, 0, 0.
    const auto put = [&wav](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            wav.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        }
    };
    const std::uint32_t samples = 11025;
    // The RIFF size counts what follows the field itself: 36 bytes of header and 11025 * 2 of
    // samples, 22086 in all.
    put(36 + samples * 2, 4);
    wav += "WAVEfmt ";
    // In order: format block of 16 bytes, PCM, one channel, frames a second, bytes a second (22050
    // * 2), bytes a frame, bits a sample.
    put(16, 4), put(1, 2), put(1, 2), put(22050, 4), put(44100, 4), put(2, 2), put(16, 2);
    wav += "data";
    put(samples * 2, 4);
    for (std::uint32_t i = 0; i < samples; ++i) {
        // A square wave of 25 samples up and 25 down, so 22050 / 50 = 441 Hz. The cast wraps -2000
        // to 63536, whose two low bytes are its 16-bit two's complement form.
        put(i % 50 < 25 ? 2000 : static_cast<std::uint16_t>(-2000), 2);
    }
    engine::AudioClip line;
    line.name = "voice/1";
    line.length = 0.5;
    line.wav = std::make_shared<const std::string>(std::move(wav));
    // A plain pointer to a local: line has to outlive the Syncs that look at it.
    effects->clip = &line;
    effects->Play();
    music->duck = 0.5f;
    Sync();
    ASSERT_GE(mirror.ChannelOf(*effects), 0);
    EXPECT_TRUE(Mix().Playing(mirror.ChannelOf(*effects)));
    EXPECT_EQ(mirror.LoadedClips(), loaded + 1);
    EXPECT_EQ(Mix().Volume(mirror.ChannelOf(*music), -1), 32) << "half of the music's 64";
    effects->Stop();
    music->duck = 1;
    Sync();
    EXPECT_EQ(mirror.LoadedClips(), loaded) << "a short sound made in memory is let go at once";
    EXPECT_EQ(Mix().Volume(mirror.ChannelOf(*music), -1), 64);
}

TEST_F(AudioMirrorTest, AClipThatCannotBeLoadedTakesNoChannel) {
    engine::AudioClip broken;
    broken.name = "music/broken";
    broken.file = world.Dir() / "missing.wav";
    effects->clip = &broken;
    effects->Play();
    {
        testing_support::QuietLog quiet;
        Sync();
    }
    EXPECT_EQ(mirror.ChannelOf(*effects), -1);
    music->Play();
    // Syncs with the broken clip still set on a playing source: its failure must not keep the
    // music from getting a channel.
    Sync();
    EXPECT_GE(mirror.ChannelOf(*music), 0);
    EXPECT_TRUE(Mix().Playing(mirror.ChannelOf(*music)));
    EXPECT_EQ(mirror.ChannelOf(*effects), -1);
}

TEST_F(AudioMirrorTest, OneShotsPlayBesideTheSourcesOwnSound) {
    // Channel -1 counts over all channels; the count is taken first so that the checks below speak
    // of the added sounds alone.
    const int before = Mix().Playing(-1);
    effects->PlayOneShot(engine::Resources::FindClip("sfx/coin"), 0.5f);
    effects->PlayOneShot(engine::Resources::FindClip("sfx/button"), 1.0f);
    Sync();
    EXPECT_EQ(Mix().Playing(-1), before + 2) << "two one-shots in one frame both play";
    EXPECT_EQ(mirror.ChannelOf(*effects), -1) << "a one-shot takes no channel of the source";
    // Nothing new was asked for, so a request left in place by the first Sync would show up here
    // as four sounds. The check needs both clips to be still sounding.
    Sync();
    EXPECT_EQ(Mix().Playing(-1), before + 2) << "a one-shot plays once";
}

TEST_F(AudioMirrorTest, TheApplicationPausingPausesEverythingAndAGoneSourceFallsSilent) {
    music->Play();
    Sync();
    const int channel = mirror.ChannelOf(*music);
    // The source itself still counts as playing; the pause comes from the argument alone and ends
    // with it.
    Sync(true);
    EXPECT_TRUE(Mix().Paused(channel));
    Sync(false);
    EXPECT_FALSE(Mix().Paused(channel));
    world.GetEngine().Destroy(world.GetEngine().FindObject("Music"));
    world.Frames(1);
    Sync();
    EXPECT_FALSE(Mix().Playing(channel));
}

// A silent device still wakes its thread for every buffer: after two seconds with nothing to
// hear it closes, and the first sound to be heard opens it again.
TEST_F(AudioMirrorTest, TheDeviceClosesAfterTwoSilentSecondsAndOpensForTheNextSoundHeard) {
    // Silence is first seen at 1, so 2.9 is 1.9 seconds into it and 3.1 is 2.1, past the limit.
    music->Play();
    Sync(false, 0);
    engine::AudioListener::SetVolume(0); // the mute button
    Sync(false, 1);
    Sync(false, 2.9);
    EXPECT_TRUE(mirror.IsOpen()) << "not two seconds yet";
    Sync(false, 3.1);
    EXPECT_FALSE(mirror.IsOpen());
    EXPECT_FALSE(backend::OwnMixerDeviceOpen()) << "the device itself is closed";

    // The click is asked for while the listener's volume is 0, so it must not wake the device at
    // 4.
    effects->PlayOneShot(effects->clip);
    Sync(false, 4);
    EXPECT_FALSE(mirror.IsOpen()) << "a click nobody hears opens nothing";

    engine::AudioListener::SetVolume(1);
    Sync(false, 5);
    ASSERT_TRUE(mirror.IsOpen());
    ASSERT_GE(mirror.ChannelOf(*music), 0);
    EXPECT_TRUE(Mix().Playing(mirror.ChannelOf(*music))) << "the music plays again";

    Sync(true, 6); // the game in the background
    // Being paused counts as silence too: from 6 to 8.5 is 2.5 seconds.
    Sync(true, 8.5);
    EXPECT_FALSE(mirror.IsOpen());
    Sync(false, 9);
    EXPECT_TRUE(mirror.IsOpen());

    music->Stop();
    Sync(false, 10);
    effects->PlayOneShot(effects->clip);
    Sync(false, 11.5);
    // Silence began at 10, but the click at 11.5 starts the count again: 13.4 is 1.9 seconds after
    // it, though 3.4 after the music stopped.
    Sync(false, 13.4);
    EXPECT_TRUE(mirror.IsOpen()) << "a click heard keeps it open";
}

TEST_F(AudioMirrorTest, SourcesAddedOrDestroyedAfterTheFirstSyncAreFollowed) {
    // A mirror that kept the list of sources from this first pass would miss the one added next.
    Sync(); // the mirror has seen the scene's two sources
    engine::Object* later = world.GetEngine().CreateObject("Later");
    auto* added = later->AddComponent<AudioSource>();
    added->clip = engine::Resources::FindClip("sfx/coin");
    added->Play();
    Sync();
    const int channel = mirror.ChannelOf(*added);
    ASSERT_GE(channel, 0) << "a source added to a scene already seen plays";
    EXPECT_TRUE(Mix().Playing(channel));
    world.GetEngine().Destroy(later); // outside a frame: still in the tree until its end
    Sync();
    EXPECT_FALSE(Mix().Playing(channel)) << "a source on its way out is silent";
}

} // namespace

#endif
