// The game killed with SIGKILL at random moments during start-up and during a loop of
// credits, 200 times: the
// stores always open undamaged and the balance is never behind the last one the game reported
// after its credit returned.
#include "engine/Log.h"
#include "services/prefs/PrefsStorage.h"
#include "services/prefs/SecurePrefs.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <poll.h>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#ifndef KISAH_BINARY
#define KISAH_BINARY "kisah"
#endif

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kills = 200;

// Reads what the game printed so far and returns the last complete "=> N" it reported.
int LastReported(int fd, std::string& pending, int last) {
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        pending.append(buffer, static_cast<std::size_t>(n));
    }
    std::size_t newline;
    while ((newline = pending.find('\n')) != std::string::npos) {
        const std::string line = pending.substr(0, newline);
        pending.erase(0, newline + 1);
        if (line.rfind("=> ", 0) == 0) {
            last = std::stoi(line.substr(3));
        }
    }
    return last;
}

// Blocks until the game has reported a credit (or has gone quiet for a long time), keeping
// what it read in `pending`.
void WaitForFirstReport(int fd, std::string& pending) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd watch{fd, POLLIN, 0};
        if (::poll(&watch, 1, 100) <= 0) {
            continue;
        }
        char buffer[4096];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) {
            return;
        }
        pending.append(buffer, static_cast<std::size_t>(n));
        if (pending.find("=> ") != std::string::npos &&
            pending.find('\n', pending.find("=> ")) != std::string::npos) {
            return;
        }
    }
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
    const std::string data = (dir / "data").string();
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> startDelayMs(0, 120);
    std::uniform_int_distribution<int> loopDelayUs(0, 20000);
    engine::Log::SetConsoleLevel(engine::LogLevel::Off);

    int acknowledged = 10;
    int acknowledgements = 0;
    for (int round = 0; round < kills; ++round) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        std::string binary = KISAH_BINARY;
        std::string scriptPath = script.string();
        char* argv[] = {binary.data(),
                        const_cast<char*>("--headless"),
                        const_cast<char*>("--data"),
                        const_cast<char*>(data.c_str()),
                        const_cast<char*>("--script"),
                        scriptPath.data(),
                        nullptr};
        pid_t child = 0;
        ASSERT_EQ(::posix_spawn(&child, binary.c_str(), &actions, nullptr, argv, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeFds[1]);

        // A quarter of the kills land while the game starts (content, stores opening); the rest
        // a moment after it has reported its first credit, in the middle of the loop.
        std::string pending;
        const int before = acknowledged;
        if (round % 4 == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(startDelayMs(random)));
        } else {
            WaitForFirstReport(pipeFds[0], pending);
            std::this_thread::sleep_for(std::chrono::microseconds(loopDelayUs(random)));
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        acknowledged = LastReported(pipeFds[0], pending, acknowledged);
        acknowledgements += acknowledged > before;
        ::close(pipeFds[0]);

        bool damaged = false;
        const int stored = StoredCoins(dir / "data", damaged);
        ASSERT_FALSE(damaged) << "round " << round << ": the stores did not open cleanly";
        ASSERT_GE(stored, acknowledged) << "round " << round << ": a reported credit was lost";
        for (const auto& entry : fs::directory_iterator(dir / "data")) {
            ASSERT_EQ(entry.path().filename().string().find("damaged"), std::string::npos)
                << "round " << round << ": " << entry.path();
        }
        acknowledged = stored; // the next run goes on from what is stored
    }
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    EXPECT_GT(acknowledgements, kills / 2) << "most rounds should get as far as crediting";
    std::cout << kills << " kills; " << acknowledgements
              << " rounds reported credits; final balance " << acknowledged << "\n";
    fs::remove_all(dir);
}
