// The game killed with SIGKILL at random moments during purchases, 200 times on one data
// folder. After every kill the stores and the store's transaction file are read back and
// every purchase the store approved must be credited exactly once or still be waiting:
//
//   coins credited == transactions no longer held + held transactions whose id is on record
//
// and after a last, clean run in which the store delivers what it held, every approved
// purchase is credited exactly once: coins == 10 + 100 * approved.
#include "engine/Log.h"
#include "game/ui/PurchaseCredits.h"
#include "services/iap/TransactionFile.h"
#include "services/prefs/PrefsStorage.h"
#include "services/prefs/SecurePrefs.h"

#include <algorithm>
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
constexpr int coinsPerPurchase = 100; // the first coin product of the shipped content

struct Stored {
    int coins = 0;
    std::vector<std::string> credited; // the record of credited transactions
    bool clean = true;                 // opened without an error line
};

Stored ReadStores(const fs::path& data) {
    Stored stored;
    services::PrefsOptions options;
    options.dataDir = data;
    const auto mark = engine::Log::LastSequence();
    if (!services::PrefsStorage::Open(options)) {
        stored.clean = false;
        return stored;
    }
    {
        services::SecurePrefs::EncryptScope enciphered;
        stored.coins = services::SecurePrefs::GetInt("coins", 10);
    }
    stored.credited = game::PurchaseCredits::Record();
    for (const auto& line : engine::Log::Since(mark)) {
        stored.clean &= line.level != engine::LogLevel::Error;
    }
    services::PrefsStorage::Close(false);
    return stored;
}

// Starts kisah on the script; its output comes through the returned pipe.
pid_t Spawn(const fs::path& data, const fs::path& script, int& output) {
    int fds[2];
    if (::pipe(fds) != 0) {
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string binary = KISAH_BINARY;
    std::string dataText = data.string();
    std::string scriptText = script.string();
    char headless[] = "--headless", dataFlag[] = "--data", scriptFlag[] = "--script";
    char* argv[] = {binary.data(), headless,          dataFlag, dataText.data(),
                    scriptFlag,    scriptText.data(), nullptr};
    pid_t child = -1;
    if (::posix_spawn(&child, binary.c_str(), &actions, nullptr, argv, environ) != 0) {
        child = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    output = fds[0];
    return child;
}

// Blocks until the game has printed a first "=> " line (it is buying by then), or 20 s.
void WaitUntilBuying(int fd) {
    std::string seen;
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
        seen.append(buffer, static_cast<std::size_t>(n));
        if (seen.find("=> ") != std::string::npos) {
            return;
        }
    }
}

} // namespace

TEST(PurchaseCrashTorture, EveryApprovedPurchaseIsCreditedExactlyOnceWhateverMomentTheGameDies) {
    const fs::path dir =
        fs::temp_directory_path() / ("kisah-purchase-torture-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    // Purchases one after another, every seventh left pending by the store (it is delivered
    // at a later start), each followed by a read of the balance.
    const fs::path script = dir / "purchases.scn";
    {
        std::ofstream out(script);
        out << "frames 3\n";
        for (int i = 0; i < 3000; ++i) {
            if (i % 7 == 6) {
                out << "store next pending\n";
            }
            out << "call Purchaser.BuyProduct 0\nframes 1\ncall CurrencyController.GetBalance 0\n";
        }
    }
    const fs::path settle = dir / "settle.scn";
    std::ofstream(settle) << "frames 10\ncall CurrencyController.GetBalance 0\n";

    std::mt19937 random(4242);
    std::uniform_int_distribution<int> startDelayMs(0, 120);
    std::uniform_int_distribution<int> buyingDelayUs(0, 20000);
    engine::Log::SetConsoleLevel(engine::LogLevel::Off);
    const auto began = std::chrono::steady_clock::now();

    std::uint64_t mostApproved = 0;
    for (int round = 0; round < kills; ++round) {
        int output = -1;
        const pid_t child = Spawn(dir / "data", script, output);
        ASSERT_GT(child, 0);
        // A quarter of the kills land while the game starts (the store delivering what it
        // held from the last kill), the rest in the middle of buying.
        if (round % 4 == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(startDelayMs(random)));
        } else {
            WaitUntilBuying(output);
            std::this_thread::sleep_for(std::chrono::microseconds(buyingDelayUs(random)));
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(output);

        const Stored stored = ReadStores(dir / "data");
        ASSERT_TRUE(stored.clean) << "round " << round << ": the stores did not open cleanly";
        const auto held = services::iap::TransactionFile(dir / "data").Load();
        std::uint64_t waitingButCredited = 0;
        for (const auto& transaction : held.held) {
            waitingButCredited +=
                std::count(stored.credited.begin(), stored.credited.end(), transaction.id);
        }
        ASSERT_EQ((stored.coins - 10) % coinsPerPurchase, 0) << "round " << round;
        const auto credited = static_cast<std::uint64_t>((stored.coins - 10) / coinsPerPurchase);
        ASSERT_EQ(credited, held.serial - held.held.size() + waitingButCredited)
            << "round " << round << ": " << held.serial << " approved, " << held.held.size()
            << " held (" << waitingButCredited << " of them credited), " << credited << " credited";
        mostApproved = held.serial;
    }

    // A last clean run: the store delivers everything it still held.
    int output = -1;
    const pid_t child = Spawn(dir / "data", settle, output);
    ASSERT_GT(child, 0);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(output);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const Stored stored = ReadStores(dir / "data");
    const auto held = services::iap::TransactionFile(dir / "data").Load();
    EXPECT_TRUE(held.held.empty());
    EXPECT_EQ(stored.coins, 10 + coinsPerPurchase * static_cast<int>(held.serial));
    EXPECT_GT(held.serial, static_cast<std::uint64_t>(kills)) << "most rounds should buy";
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::cout << kills << " kills; " << held.serial << " purchases approved, each credited once; "
              << seconds << " s\n";
    (void)mostApproved;
    fs::remove_all(dir);
}
