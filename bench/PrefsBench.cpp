// The preference stores: a coin credit as the ledger makes it (enciphered read, write, save
// with its fsync) and reads from each store. The data directory is made under TMPDIR (or
// /tmp), so a credit measures that file system's fsync.
#include "engine/Log.h"
#include "services/prefs/PlainPrefs.h"
#include "services/prefs/PrefsStorage.h"
#include "services/prefs/SecurePrefs.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using services::PlainPrefs;
using services::PrefsStorage;
using services::SecurePrefs;

// A store holding about as many keys as a well-played install.
class PrefsFixture : public benchmark::Fixture {
public:
    // The library calls this before each run of a benchmark, so every run starts from the same
    // freshly written values.
    void SetUp(const benchmark::State&) override {
        engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
        // mkdtemp replaces the X's in place, so the string must be writable, and it holds the real
        // path by the time Open reads it.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kisah-prefs-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr || !PrefsStorage::Open({.dataDir = pattern})) {
            // The state is const here, so the run cannot be marked as skipped.
            std::abort();
        }
        dir = pattern;
        // Writes 33 * 4 = 132 keys. Scene numbers run one ahead of the index: i = 11 writes
        // "paidWorld_11" and "adsRemoved_scene12", the key PlainReadInt looks up.
        for (int i = 0; i < 33; ++i) {
            std::string scene = "scene" + std::to_string(i + 1);
            PlainPrefs::SetInt("paidWorld_" + std::to_string(i), 1);
            PlainPrefs::SetInt("adsRemoved_" + scene, 1);
            PlainPrefs::SetInt("clueOpened_" + scene, 1);
            PlainPrefs::SetString("SkipIntroBlock" + std::to_string(i), "Block " + scene);
        }
        PlainPrefs::SetString("currentSceneName", "scene12");
        PlainPrefs::SetInt("HiScoreLevel", 55);
        SecurePrefs::SetBool("music_enabled", true);
        SecurePrefs::SetDouble("rewarded_video_time", 1767225600.5);
        {
            // The inner block ends the scope before SaveAll. Only these two values are written
            // under it, so the benchmarks that read "coins" open a scope as well, while
            // SecureReadDouble does not.
            SecurePrefs::EncryptScope enciphered;
            SecurePrefs::SetInt("coins", 10);
            SecurePrefs::SetInt("diamond", 0);
        }
        PrefsStorage::SaveAll();
    }

    void TearDown(const benchmark::State&) override {
        // The stores are closed before their folder is removed.
        PrefsStorage::Close();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

private:
    std::filesystem::path dir;
};

BENCHMARK_DEFINE_F(PrefsFixture, SecureCredit)(benchmark::State& state) {
    for (auto _ : state) {
        // Opened anew in each iteration, so its cost is part of the credit, and it covers the
        // read, the write and the save.
        SecurePrefs::EncryptScope enciphered;
        int coins = SecurePrefs::GetInt("coins", 10);
        // The balance grows from the 10 set in SetUp to 11, 12 and so on, so each save follows a
        // changed value.
        SecurePrefs::SetInt("coins", coins + 1);
        SecurePrefs::Save();
    }
}
// Only the aggregates over the five repetitions are printed, not the single runs.
BENCHMARK_REGISTER_F(PrefsFixture, SecureCredit)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK_DEFINE_F(PrefsFixture, SecureReadEnciphered)(benchmark::State& state) {
    for (auto _ : state) {
        SecurePrefs::EncryptScope enciphered;
        benchmark::DoNotOptimize(SecurePrefs::GetInt("coins", 10));
    }
}
BENCHMARK_REGISTER_F(PrefsFixture, SecureReadEnciphered)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK_DEFINE_F(PrefsFixture, SecureReadDouble)(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(SecurePrefs::GetDouble("rewarded_video_time", 0.0));
    }
}
BENCHMARK_REGISTER_F(PrefsFixture, SecureReadDouble)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_DEFINE_F(PrefsFixture, PlainReadInt)(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(PlainPrefs::GetInt("adsRemoved_scene12", 0));
    }
}
BENCHMARK_REGISTER_F(PrefsFixture, PlainReadInt)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_DEFINE_F(PrefsFixture, PlainReadString)(benchmark::State& state) {
    for (auto _ : state) {
        // The fallback differs from the stored "scene12", so a missing key would give another
        // result.
        benchmark::DoNotOptimize(PlainPrefs::GetString("currentSceneName", "scene1"));
    }
}
BENCHMARK_REGISTER_F(PrefsFixture, PlainReadString)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
