/*
 * Drives SoundMixer by hand in place of an audio device: the tests put clips of a few samples on
 * its channels, pull the mixed output and compare it sample by sample. The device format is set
 * before anything is played or loaded, since clips are mixed and files converted in it. Time is
 * passed in as a number, so a timed play can be checked at the exact tick it ends.
 */
#ifdef KISAH_HAVE_SDL

#include "backend/sdl/SoundMixer.h"

#include <cstring>
#include <deque>
#include <gtest/gtest.h>
#include <vector>

namespace {

using backend::SoundMixer;

// A mono 16-bit device and clips of a few samples, mixed without a device.
class SoundMixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_AudioSpec format{};
        format.freq = 22050;
        format.format = AUDIO_S16SYS;
        format.channels = 1;
        mixer.SetDeviceFormat(format);
        // Three channels, 0 to 2, which is why the tests below find no channel 3.
        mixer.Allocate(3);
    }
    // Wraps the samples in a chunk that points into the stored vector. The first field, 0, marks
    // the buffer as not the chunk's own, and the length is in bytes, two for a sample.
    Mix_Chunk* Clip(std::vector<Sint16> samples) {
        clips.push_back(std::move(samples));
        chunks.push_back(Mix_Chunk{0, reinterpret_cast<Uint8*>(clips.back().data()),
                                   static_cast<Uint32>(clips.back().size() * 2), MIX_MAX_VOLUME});
        return &chunks.back();
    }
    std::vector<Sint16> Mix(int samples) {
        // Filled with a value that is not silence, so the zeros the tests expect must have been
        // written by the mixer.
        std::vector<Sint16> out(static_cast<std::size_t>(samples), 1234);
        mixer.Mix(reinterpret_cast<Uint8*>(out.data()), samples * 2, 0);
        return out;
    }

    SoundMixer mixer;
    // Deques, so the chunks and their samples stay where they are as more are made.
    std::deque<std::vector<Sint16>> clips;
    std::deque<Mix_Chunk> chunks;
};

TEST_F(SoundMixerTest, LoopsWrapInsideABufferAndAOneShotEndsInSilenceFreeingItsChannel) {
    struct Case {
        int loops;
        std::vector<Sint16> expected;
        bool stillPlaying;
    };
    // Loops count the plays after the first, and 7 samples are pulled from a clip of 3: with 0
    // four zeros follow, with 1 the sixth sample is the last and one zero follows, with -1 the
    // seventh is the clip's first again.
    const Case cases[] = {
        {0, {100, 200, 300, 0, 0, 0, 0}, false},
        {1, {100, 200, 300, 100, 200, 300, 0}, false},
        {-1, {100, 200, 300, 100, 200, 300, 100}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loops);
        ASSERT_EQ(mixer.Play(0, Clip({100, 200, 300}), c.loops, -1, 0), 0);
        EXPECT_EQ(Mix(7), c.expected);
        EXPECT_EQ(mixer.Playing(0), c.stillPlaying ? 1 : 0);
        EXPECT_EQ(mixer.ChunkOf(0) != nullptr, c.stillPlaying);
        mixer.Halt(-1);
    }
    // A looping clip goes on where the last buffer stopped.
    mixer.Play(0, Clip({1, 2, 3}), -1, -1, 0);
    EXPECT_EQ(Mix(2), (std::vector<Sint16>{1, 2}));
    EXPECT_EQ(Mix(2), (std::vector<Sint16>{3, 1}));
}

TEST_F(SoundMixerTest, ChannelsAddAtTheirVolumeAndAPausedOneKeepsItsPlace) {
    mixer.Play(0, Clip({1000, 1000, 1000, 1000}), 0, -1, 0);
    mixer.Play(1, Clip({10, 20, 30, 40}), 0, -1, 0);
    EXPECT_EQ(mixer.Volume(0, MIX_MAX_VOLUME / 2), MIX_MAX_VOLUME) << "the previous volume";
    // Channel 0 at half volume gives 1000 * 64 / 128 = 500, and channel 1 adds 10.
    EXPECT_EQ(Mix(1), (std::vector<Sint16>{510}));
    mixer.Pause(1);
    EXPECT_EQ(mixer.Paused(1), 1);
    EXPECT_EQ(mixer.Playing(-1), 2) << "paused still counts as playing";
    EXPECT_EQ(Mix(1), (std::vector<Sint16>{500}));
    mixer.Resume(-1);
    mixer.Volume(0, 0);
    // Channel 0 adds nothing at volume 0 but still moves on: its two remaining samples run out
    // within these three, so both channels have ended below.
    EXPECT_EQ(Mix(3), (std::vector<Sint16>{20, 30, 40})) << "resumed where it paused";
    EXPECT_EQ(mixer.Playing(-1), 0);
    // Channels 1 and 2 are still at 128, the unused one included: 256 / 3 gives 85.
    EXPECT_EQ(mixer.Volume(-1, -1), (0 + MIX_MAX_VOLUME * 2) / 3) << "the channels' mean";
}

TEST_F(SoundMixerTest, AnyChannelMeansAFreeUnreservedOneAndHaltingAClipStopsEveryChannelOfIt) {
    Mix_Chunk* clip = Clip({1, 2});
    // Keeps channel 0 out of the search that -1 asks for, which leaves 1 and 2 for the next two
    // plays.
    EXPECT_EQ(mixer.Reserve(1), 1);
    EXPECT_EQ(mixer.Play(-1, clip, -1, -1, 0), 1);
    EXPECT_EQ(mixer.Play(-1, clip, -1, -1, 0), 2);
    EXPECT_EQ(mixer.Play(-1, clip, -1, -1, 0), -1) << "the reserved channel is not taken";
    EXPECT_EQ(mixer.Play(0, clip, -1, -1, 0), 0) << "but may be named";
    EXPECT_EQ(mixer.Play(3, clip, 0, -1, 0), -1) << "no such channel";
    EXPECT_EQ(mixer.Play(0, Clip({}), 0, -1, 0), -1) << "nothing to play";
    mixer.HaltChunk(clip);
    EXPECT_EQ(mixer.Playing(-1), 0);

    // A timed play stops by itself once its time is up.
    mixer.Play(0, clip, -1, 100, 1000);
    // The play began at 1000 with a limit of 100, so it lasts through 1099 and stops at 1100,
    // although the clip would loop for ever.
    std::vector<Sint16> out(2);
    mixer.Mix(reinterpret_cast<Uint8*>(out.data()), 4, 1099);
    EXPECT_EQ(mixer.Playing(0), 1);
    mixer.Mix(reinterpret_cast<Uint8*>(out.data()), 4, 1100);
    EXPECT_EQ(mixer.Playing(0), 0);
}

// A WAV file in memory: RIFF header, 16-bit PCM.
std::vector<Uint8> Wav(int rate, int channels, const std::vector<Sint16>& samples) {
    std::vector<Uint8> out;
    // Least significant byte first, whatever the machine's own order.
    const auto put = [&](Uint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            out.push_back(static_cast<Uint8>(value >> (8 * i)));
        }
    };
    // Copies exactly four characters, so a shorter tag needs its padding, as "fmt " has.
    const auto text = [&](const char* s) { out.insert(out.end(), s, s + 4); };
    const Uint32 data = static_cast<Uint32>(samples.size() * 2);
    text("RIFF");
    put(36 + data, 4);
    text("WAVE");
    text("fmt ");
    put(16, 4);
    put(1, 2);
    put(static_cast<Uint32>(channels), 2);
    put(static_cast<Uint32>(rate), 4);
    put(static_cast<Uint32>(rate * channels * 2), 4);
    put(static_cast<Uint32>(channels * 2), 2);
    put(16, 2);
    text("data");
    put(data, 4);
    for (Sint16 s : samples) {
        // Goes through Uint16 so that a negative sample keeps its 16-bit pattern: -100 becomes
        // 0xFF9C, written as 9C FF.
        put(static_cast<Uint16>(s), 2);
    }
    return out;
}

TEST_F(SoundMixerTest, AWavIsConvertedToTheDevicesFormatInWholeFrames) {
    SDL_AudioSpec stereo{};
    stereo.freq = 22050;
    stereo.format = AUDIO_S16SYS;
    stereo.channels = 2;
    // Replaces the fixture's mono format before loading, so the one channel of the file has to be
    // doubled into two.
    mixer.SetDeviceFormat(stereo);
    const std::vector<Uint8> file = Wav(22050, 1, {100, -100, 300});
    Mix_Chunk* chunk =
        mixer.Load(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), true);
    ASSERT_NE(chunk, nullptr) << SDL_GetError();
    ASSERT_EQ(chunk->alen, 3u * 4) << "three frames of two 16-bit samples";
    std::vector<Sint16> samples(6);
    std::memcpy(samples.data(), chunk->abuf, chunk->alen);
    const std::vector<Sint16> expected{100, 100, -100, -100, 300, 300};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(samples[i], expected[i], 1) << "SDL converts through floats: " << i;
    }
    EXPECT_EQ(chunk->volume, MIX_MAX_VOLUME);
    // The caller owns a loaded chunk: first its samples are freed, then the chunk that points to
    // them.
    SDL_free(chunk->abuf);
    SDL_free(chunk);

    // Starts like a WAV but breaks off inside the size field, so the tag alone must not be enough
    // for a chunk.
    const std::vector<Uint8> junk = {'R', 'I', 'F', 'F', 0, 0};
    EXPECT_EQ(mixer.Load(SDL_RWFromConstMem(junk.data(), static_cast<int>(junk.size())), true),
              nullptr);
    EXPECT_STRNE(SDL_GetError(), "");
    EXPECT_EQ(mixer.Load(nullptr, true), nullptr);
}

} // namespace

#endif
