// The game killed with SIGKILL at random moments during start-up and during a loop of
// credits, 200 times: the
// stores always open undamaged and the balance is never behind the last one the game reported
// after its credit returned.
#include "engine/Log.h"
#include "services/prefs/PrefsStorage.h"
#include "services/prefs/SecurePrefs.h"
#include "support/KillAndRestart.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int kills = 200;

// The last complete "=> N" the game printed, or `last` when there is none.
int LastReported(const std::string& output, int last) {
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        if (lines.eof()) {
            break; // cut off by the kill
        }
        if (line.rfind("=> ", 0) == 0) {
            last = std::stoi(line.substr(3));
        }
    }
    return last;
}

int StoredCoins(const fs::path& dataDir, bool& damaged) {
    services::PrefsOptions options;
    options.dataDir = dataDir;
    const auto mark = engine::Log::LastSequence();
    if (!services::PrefsStorage::Open(options)) {
        damaged = true;
        return -1;
    }
    int coins = 0;
    {
        services::SecurePrefs::EncryptScope enciphered;
        coins = services::SecurePrefs::GetInt("coins", 10);
    }
    for (const auto& line : engine::Log::Since(mark)) {
        damaged |= line.level == engine::LogLevel::Error;
    }
    services::PrefsStorage::Close(false);
    return coins;
}

} // namespace

TEST(LedgerCrashTorture, AcknowledgedCreditsSurviveTheGameBeingKilledAtAnyMoment) {
    const fs::path dir =
        fs::temp_directory_path() / ("kisah-ledger-torture-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    // A long loop of credits, each followed by a read the game prints once it has returned.
    const fs::path script = dir / "credits.scn";
    {
        std::ofstream out(script);
        for (int i = 0; i < 5000; ++i) {
            out << "call CurrencyController.CreditBalance 0 1\ncall CurrencyController.GetBalance "
                   "0\n";
        }
    }
    engine::Log::SetConsoleLevel(engine::LogLevel::Off);

    int acknowledged = 10;
    int acknowledgements = 0;
    testing_support::KillAtRandomMoments(
        {.data = dir / "data", .script = script, .rounds = kills, .seed = 12345},
        [&](const testing_support::KilledRun& run) {
            const int before = acknowledged;
            acknowledged = LastReported(run.output, acknowledged);
            acknowledgements += acknowledged > before;

            bool damaged = false;
            const int stored = StoredCoins(dir / "data", damaged);
            ASSERT_FALSE(damaged) << "round " << run.round << ": the stores did not open cleanly";
            ASSERT_GE(stored, acknowledged)
                << "round " << run.round << ": a reported credit was lost";
            for (const auto& entry : fs::directory_iterator(dir / "data")) {
                ASSERT_EQ(entry.path().filename().string().find("damaged"), std::string::npos)
                    << "round " << run.round << ": " << entry.path();
            }
            acknowledged = stored; // the next run goes on from what is stored
        });
    ASSERT_FALSE(HasFatalFailure());
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    EXPECT_GT(acknowledgements, kills / 2) << "most rounds should get as far as crediting";
    std::cout << kills << " kills; " << acknowledgements
              << " rounds reported credits; final balance " << acknowledged << "\n";
    fs::remove_all(dir);
}
