// The reading voice's speech: one line in each language made by the synthesis the game uses,
// written as the WAV the game plays and read back, must be sound and not silence; a newer line
// stops one still being made.
#include "services/speech/Espeak.h"
#include "services/speech/SpeechWorker.h"

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>
#include <sstream>
#include <vector>

namespace {

using services::speech::Speech;

// The samples of a WAV file of the form WavBytes writes.
std::vector<std::int16_t> ReadWav(const std::filesystem::path& file, int& rate) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string wav = bytes.str();
    // The fixed offsets fit the 44-byte header form only: "RIFF" at 0, "WAVE" at 8, the rate at
    // 24, samples from 44 on. Anything else gives no samples and leaves `rate` as the caller set
    // it.
    if (wav.size() < 44 || wav.compare(0, 4, "RIFF") != 0 || wav.compare(8, 4, "WAVE") != 0) {
        return {};
    }
    std::uint32_t r = 0;
    std::memcpy(&r, wav.data() + 24, 4);
    rate = static_cast<int>(r);
    // Two bytes a sample; the division drops an odd last byte, so 47 bytes in all give one sample.
    // The copy below takes its length from samples.size() and therefore never reads past the
    // file's end.
    std::vector<std::int16_t> samples((wav.size() - 44) / 2);
    std::memcpy(samples.data(), wav.data() + 44, samples.size() * 2);
    return samples;
}

// Root mean square, the loudness measure of the silence check: samples 300 and -300 give 300,
// although their plain mean is 0. Squares are summed as double because an int sum would overflow
// after a few loud samples. No samples count as 0, which fails the check.
double Rms(const std::vector<std::int16_t>& samples) {
    double sum = 0;
    for (const std::int16_t s : samples) {
        sum += static_cast<double>(s) * s;
    }
    return samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

} // namespace

TEST(Speech, ALineInEachLanguageIsWrittenAsAWavThatIsNotSilent) {
    std::string error;
    if (!services::speech::LoadEspeak(error)) {
        GTEST_SKIP() << error;
    }
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kisah-speech-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    struct Case {
        const char* language;
        const char* text;
    };
    for (const Case& c : {Case{"id", "Rini: Aku pindahan dari Bandung. Salam kenal, ya!"},
                          Case{"en", "Rini: I moved here from Bandung. Nice to meet you!"}}) {
        SCOPED_TRACE(c.language);
        Speech speech;
        ASSERT_TRUE(services::speech::Synthesize(c.text, c.language, speech, {}, error)) << error;
        const auto file = dir / (std::string(c.language) + ".wav");
        // The temporary stream is closed at the end of this statement, so the whole file is
        // written before ReadWav opens it.
        std::ofstream(file, std::ios::binary) << services::speech::WavBytes(speech);
        int rate = 0;
        const auto samples = ReadWav(file, rate);
        EXPECT_EQ(rate, speech.sampleRate);
        // One sample per tick of the rate: 44100 samples at 22050 are 2 seconds.
        const double seconds = static_cast<double>(samples.size()) / rate;
        EXPECT_GT(seconds, 1.0) << "a sentence takes more than a second to say";
        EXPECT_LT(seconds, 10.0);
        EXPECT_GT(Rms(samples), 300.0) << "the voice is heard, not a near-silence";
    }
    std::filesystem::remove_all(dir);
}

TEST(Speech, AnUnknownLanguageFallsBackToIndonesian) {
    std::string error;
    if (!services::speech::LoadEspeak(error)) {
        GTEST_SKIP() << error;
    }
    Speech speech;
    EXPECT_TRUE(services::speech::Synthesize("Halo", "xx", speech, {}, error)) << error;
    EXPECT_FALSE(speech.samples.empty());
}

TEST(Speech, ANewerLineStopsTheOneBeingMade) {
    std::string error;
    if (!services::speech::LoadEspeak(error)) {
        GTEST_SKIP() << error;
    }
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<std::uint64_t> done;
    // Declared after the mutex, the condition and the list its callback uses, so it is destroyed
    // before them. The lock taken further down is released earlier still, so the callback can't be
    // blocked by it during the worker's destruction.
    services::speech::SpeechWorker worker([&](std::uint64_t line, Speech, std::string) {
        std::lock_guard lock(mutex);
        done.push_back(line);
        arrived.notify_all();
    });
    std::string longLine;
    for (int i = 0; i < 40; ++i) {
        longLine += "Ini kalimat yang sangat panjang sekali untuk dibacakan. ";
    }
    worker.Say(1, longLine, "id");
    worker.Say(2, "Halo.", "id");
    std::unique_lock lock(mutex);
    ASSERT_TRUE(arrived.wait_for(lock, std::chrono::seconds(20), [&] {
        return std::find(done.begin(), done.end(), 2u) != done.end();
    }));
    EXPECT_EQ(done.back(), 2u);
    EXPECT_EQ(std::count(done.begin(), done.end(), 1u), 0) << "the old line never comes back";
}
