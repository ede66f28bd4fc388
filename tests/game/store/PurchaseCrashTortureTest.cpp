// The game killed with SIGKILL at random moments during purchases, 200 times on one data
// folder. After every kill the stores and the store's transaction file are read back and
// every purchase the store approved must be credited exactly once or still be waiting:
//
//   coins credited == transactions no longer held + held transactions whose id is on record
//
// and after a last, clean run in which the store delivers what it held, every approved
// purchase is credited exactly once: coins == 10 + 100 * approved.
#include "engine/Log.h"
#include "game/store/PurchaseCredits.h"
#include "services/iap/TransactionFile.h"
#include "services/prefs/PrefsStorage.h"
#include "services/prefs/SecurePrefs.h"
#include "support/KillAndRestart.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <unistd.h>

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

    engine::Log::SetConsoleLevel(engine::LogLevel::Off);
    const auto began = std::chrono::steady_clock::now();

    testing_support::KillAtRandomMoments(
        {.data = dir / "data", .script = script, .rounds = kills, .seed = 4242},
        [&](const testing_support::KilledRun& run) {
            const Stored stored = ReadStores(dir / "data");
            ASSERT_TRUE(stored.clean)
                << "round " << run.round << ": the stores did not open cleanly";
            const auto held = services::iap::TransactionFile(dir / "data").Load();
            std::uint64_t waitingButCredited = 0;
            for (const auto& transaction : held.held) {
                waitingButCredited +=
                    std::count(stored.credited.begin(), stored.credited.end(), transaction.id);
            }
            ASSERT_EQ((stored.coins - 10) % coinsPerPurchase, 0) << "round " << run.round;
            const auto credited =
                static_cast<std::uint64_t>((stored.coins - 10) / coinsPerPurchase);
            ASSERT_EQ(credited, held.serial - held.held.size() + waitingButCredited)
                << "round " << run.round << ": " << held.serial << " approved, " << held.held.size()
                << " held (" << waitingButCredited << " of them credited), " << credited
                << " credited";
        });
    ASSERT_FALSE(HasFatalFailure());

    // A last clean run: the store delivers everything it still held.
    testing_support::KisahChild last(dir / "data", settle);
    ASSERT_TRUE(last.Started());
    ASSERT_EQ(last.Wait(), 0) << last.Output();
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
    fs::remove_all(dir);
}
