// The reading voice's worker against the main thread: lines handed over faster than they can
// be said, each answer posted to the engine's main-thread queue while frames run, the voice
// hushed, and the worker ended with a line half made. Run under ThreadSanitizer by the tsan
// preset.
#include "engine/Engine.h"
#include "services/speech/SpeechWorker.h"
#include "support/TestWorld.h"

#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

TEST(Threads, TheSpeechWorkerHandsBackOnlyWhatIsStillWantedAndEndsCleanly) {
    std::string error;
    if (!services::speech::LoadEspeak(error)) {
        GTEST_SKIP() << error;
    }
    testing_support::QuietLog quiet;
    testing_support::TestWorld world;
    world.Scene("first", R"({"objects": [{"name": "Game"}]})");
    engine::Engine& engine = world.Boot();
    std::vector<std::uint64_t> played; // main thread only
    for (int round = 0; round < 3; ++round) {
        played.clear();
        auto worker = std::make_unique<services::speech::SpeechWorker>(
            [&engine, &played](std::uint64_t line, services::speech::Speech speech, std::string) {
                engine.Post([&played, line, empty = speech.samples.empty()] {
                    if (!empty) {
                        played.push_back(line);
                    }
                });
            });
        std::uint64_t line = 0;
        for (int i = 0; i < 30; ++i) {
            worker->Say(++line, "Baris nomor " + std::to_string(i) + ", dibaca cepat.",
                        i % 2 ? "en" : "id");
            world.Frames(1);
        }
        if (round == 1) {
            worker->Hush();
        }
        if (round == 2) {
            worker->Say(++line,
                        "Baris terakhir yang panjang sekali dan tidak sempat selesai dibaca.",
                        "id");
            worker.reset(); // ends with the line half made
        } else {
            // Frames run until the newest line is back (or, hushed, for a second, long enough
            // for anything still under way to have come back).
            const auto start = std::chrono::steady_clock::now();
            const auto limit = std::chrono::seconds(round == 1 ? 1 : 20);
            while (std::chrono::steady_clock::now() - start < limit &&
                   (round == 1 || played.empty() || played.back() != line)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                world.Frames(1);
            }
            worker.reset();
        }
        world.Frames(1);
        for (std::size_t i = 1; i < played.size(); ++i) {
            EXPECT_LT(played[i - 1], played[i]) << "lines come back in the order they were asked";
        }
        if (round == 0) {
            ASSERT_FALSE(played.empty());
            EXPECT_EQ(played.back(), line) << "the newest line is always said";
        }
    }
}
