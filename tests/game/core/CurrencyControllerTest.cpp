/*
 * Exercises the currency ledger against real preference stores: starting balances, credits,
 * debits, notifications, range limits and what is left on disk. Each test opens the stores in its
 * own directory, drives the static CurrencyController, then looks at the result through the
 * ledger, through SecurePrefs or in the files themselves. Because the stores are process-wide,
 * TearDown must close them before the next test opens its own. Tests of persistence close and
 * reopen the same directory with the same key.
 */
#include "game/core/CurrencyController.h"

#include "engine/Log.h"
#include "services/prefs/PrefsStorage.h"
#include "services/prefs/SecurePrefs.h"
#include "support/TestWorld.h"

#include <atomic>
#include <climits>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace game {
namespace {

namespace fs = std::filesystem;
using services::PrefsStorage;
using services::SecurePrefs;

constexpr int coins = CurrencyController::COINS;
constexpr int diamonds = CurrencyController::DIAMONDS;

// Stores on a fresh data directory. The key comes from a setting, so the directory holds
// nothing but the database files (a hex key file could contain any digits).
class CurrencyControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        // The process id separates test processes running side by side, and the counter separates
        // tests within one process.
        dir = fs::temp_directory_path() /
              ("kisah-ledger-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Process ids are reused, so a directory left by an earlier run may already have this
        // name.
        fs::remove_all(dir);
        fs::create_directories(dir);
        ASSERT_TRUE(Open());
        // Taken after opening, so ErrorsSinceStart does not report lines logged while the stores
        // opened.
        logMark = engine::Log::LastSequence();
    }

    void TearDown() override {
        // The stores let go of their files before the directory is deleted.
        PrefsStorage::Close();
        // With an error code, a failed removal is ignored instead of throwing out of TearDown.
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    // The key is the same at every call, so a reopened store can decipher what was written before.
    bool Open() { return PrefsStorage::Open({.dataDir = dir, .keyHex = std::string(64, 'a')}); }

    // What a new process would find after this one was killed.
    void Crash() {
        PrefsStorage::Close(false);
        // A failed ASSERT leaves only this helper; the calling test would carry on.
        ASSERT_TRUE(Open());
    }

    // Checks the keys themselves, because a balance of 10 coins reads the same whether it is
    // stored or is the default. The diamond key is singular, unlike the DIAMONDS constant.
    bool StoresNothing() const {
        return !SecurePrefs::HasKey("coins") && !SecurePrefs::HasKey("diamond") &&
               !PrefsStorage::HasPendingWrites();
    }

    std::vector<std::string> ErrorsSinceStart() const {
        std::vector<std::string> lines;
        for (const auto& line : engine::Log::Since(logMark)) {
            if (line.level == engine::LogLevel::Error) {
                lines.push_back(line.text);
            }
        }
        return lines;
    }

    fs::path dir;
    std::uint64_t logMark = 0;
};

// Every notification, in the order the ledger raised them.
struct Recorder {
    // Declared before the connections, so the list exists before a listener can write to it and is
    // destroyed after them. The listeners capture this, so a Recorder must stay where it was
    // built.
    std::vector<std::string> events;
    engine::Connection changed =
        CurrencyController::onBalanceChanged.Connect([this] { events.push_back("changed"); });
    engine::Connection increased = CurrencyController::onBallanceIncreased.Connect(
        [this](int amount) { events.push_back("increased " + std::to_string(amount)); });
};

TEST_F(CurrencyControllerTest, ANewPlayerHasTenCoinsAndNoDiamondsAndReadingStoresNothing) {
    EXPECT_EQ(CurrencyController::GetBalance(coins), 10);
    EXPECT_EQ(CurrencyController::GetBalance(diamonds), 0);
    EXPECT_TRUE(StoresNothing());
}

TEST_F(CurrencyControllerTest, ACreditRaisesBalanceChangedThenTheCreditedAmount) {
    CurrencyController::SetBalance(diamonds, 40);
    Recorder recorder;
    CurrencyController::CreditBalance(diamonds, 7);
    EXPECT_EQ(CurrencyController::GetBalance(diamonds), 47);
    // The order matters: balance listeners run before the listener that receives the amount.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"changed", "increased 7"}));
}

TEST_F(CurrencyControllerTest, ListenersSeeTheNewBalanceAlreadyStored) {
    std::vector<int> seen;
    auto connection = CurrencyController::onBalanceChanged.Connect(
        [&] { seen.push_back(CurrencyController::GetBalance(coins)); });
    CurrencyController::CreditBalance(coins, 5);
    ASSERT_TRUE(CurrencyController::DebitBalance(coins, 3));
    // Starting from 10, the credit gives 15 and the debit then gives 12. A signal raised before
    // the store was written would have shown 10 and 15.
    EXPECT_EQ(seen, (std::vector<int>{15, 12}));
}

TEST_F(CurrencyControllerTest, ADebitToExactlyZeroSucceedsAndRaisesOnlyBalanceChanged) {
    Recorder recorder;
    EXPECT_TRUE(CurrencyController::DebitBalance(coins, 10));
    EXPECT_EQ(CurrencyController::GetBalance(coins), 0);
    // Zero has to be stored as a value; with the key absent, the next read would fall back to 10
    // coins.
    EXPECT_TRUE(SecurePrefs::HasKey("coins"));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"changed"}));
}

TEST_F(CurrencyControllerTest, ADebitPastZeroIsRefusedStoresNothingAndCallsNoListener) {
    Recorder recorder;
    EXPECT_FALSE(CurrencyController::DebitBalance(coins, 11));
    EXPECT_FALSE(CurrencyController::DebitBalance(diamonds, 1));
    EXPECT_TRUE(StoresNothing());
    EXPECT_EQ(CurrencyController::GetBalance(coins), 10);
    EXPECT_TRUE(recorder.events.empty());

    // SetBalance saves at once and raises neither signal, which is why the checks at the end still
    // find no pending write and no event.
    CurrencyController::SetBalance(coins, 3);
    // 3 - INT_MAX still fits in an int, so this refusal comes from the result being negative and
    // not from overflow.
    EXPECT_FALSE(CurrencyController::DebitBalance(coins, INT_MAX));
    EXPECT_FALSE(CurrencyController::DebitBalance(coins, 4));
    EXPECT_EQ(CurrencyController::GetBalance(coins), 3);
    EXPECT_FALSE(PrefsStorage::HasPendingWrites());
    EXPECT_TRUE(recorder.events.empty());
}

struct ArithmeticCase {
    const char* name;
    int start;
    bool credit; // else debit
    // May be negative, which turns a credit into a decrease and a debit into an increase.
    int amount;
    int expected;
};

// Sums that do not fit in 32 bits stop at the edge of the range instead of wrapping.
TEST_F(CurrencyControllerTest, SumsAreHeldInsideTheThirtyTwoBitRange) {
    // The limits are those of int, not zero: a credit of INT_MIN on -5 ends at INT_MIN. The last
    // row needs a wider type, since 0 - INT_MIN is 2147483648, one more than INT_MAX, and INT_MIN
    // cannot be negated in 32 bits.
    const ArithmeticCase cases[] = {
        {"credit to the top", INT_MAX - 3, true, 3, INT_MAX},
        {"credit past the top", INT_MAX - 3, true, 10, INT_MAX},
        {"largest credit on the largest balance", INT_MAX, true, INT_MAX, INT_MAX},
        {"negative credit lowers", 10, true, -4, 6},
        {"negative credit past the bottom", -5, true, INT_MIN, INT_MIN},
        {"negative price raises", 10, false, -5, 15},
        {"negative price past the top", INT_MAX - 1, false, -5, INT_MAX},
        {"smallest price", 0, false, INT_MIN, INT_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CurrencyController::SetBalance(coins, c.start);
        if (c.credit) {
            CurrencyController::CreditBalance(coins, c.amount);
        } else {
            // Each debit row has a negative price, so none of them can be refused for lack of
            // funds.
            EXPECT_TRUE(CurrencyController::DebitBalance(coins, c.amount));
        }
        EXPECT_EQ(CurrencyController::GetBalance(coins), c.expected);
    }
}

TEST_F(CurrencyControllerTest, ACreditStoppedAtTheTopStillReportsTheAmountCredited) {
    CurrencyController::SetBalance(coins, INT_MAX - 1);
    Recorder recorder;
    CurrencyController::CreditBalance(coins, 100);
    // The balance rises by only 1 here, yet listeners are given the 100 that was asked for.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"changed", "increased 100"}));
}

TEST_F(CurrencyControllerTest, AnIndexOtherThanCoinsOrDiamondsIsRefusedWithAnErrorLine) {
    Recorder recorder;
    // -1 and 2 lie directly outside the two valid indexes.
    for (int index : {-1, 2, 99, INT_MIN}) {
        SCOPED_TRACE(index);
        // Marked anew for each index, so the count below covers just the four calls of this round.
        const auto mark = engine::Log::LastSequence();
        testing_support::QuietLog quiet;
        EXPECT_EQ(CurrencyController::GetBalance(index), 0);
        CurrencyController::SetBalance(index, 50);
        CurrencyController::CreditBalance(index, 5);
        // A debit of 0 would succeed on a valid currency, so the false result can only come from
        // the index.
        EXPECT_FALSE(CurrencyController::DebitBalance(index, 0));
        const auto lines = engine::Log::Since(mark);
        ASSERT_EQ(lines.size(), 4u);
        for (const auto& line : lines) {
            EXPECT_EQ(line.level, engine::LogLevel::Error);
            EXPECT_NE(
                line.text.find("currency index " + std::to_string(index) + " is out of range"),
                std::string::npos)
                << line.text;
        }
    }
    EXPECT_TRUE(StoresNothing());
    EXPECT_TRUE(recorder.events.empty());
    // The refused writes of 50 and 5 did not land on the coin balance either.
    EXPECT_EQ(CurrencyController::GetBalance(coins), 10);
}

TEST_F(CurrencyControllerTest, EveryChangeIsSavedAtOnceAndSurvivesAKill) {
    CurrencyController::CreditBalance(coins, 5);
    EXPECT_FALSE(PrefsStorage::HasPendingWrites());
    ASSERT_TRUE(CurrencyController::DebitBalance(coins, 2));
    EXPECT_FALSE(PrefsStorage::HasPendingWrites());
    CurrencyController::CreditBalance(diamonds, 30);
    Crash();
    // 10 + 5 - 2 = 13. The last diamond credit is followed directly by the crash, so its 30
    // survives only if the credit saved it.
    EXPECT_EQ(CurrencyController::GetBalance(coins), 13);
    EXPECT_EQ(CurrencyController::GetBalance(diamonds), 30);
    EXPECT_TRUE(ErrorsSinceStart().empty());
}

TEST_F(CurrencyControllerTest, ABalanceWrittenInClearIsNotTakenForABalance) {
    // An edited or copied-in plain value must not become money.
    SecurePrefs::SetInt("coins", 5000);
    SecurePrefs::Save();
    PrefsStorage::Close();
    ASSERT_TRUE(Open());
    EXPECT_EQ(CurrencyController::GetBalance(coins), 10);
    EXPECT_FALSE(SecurePrefs::EncryptValues()); // the ledger leaves the switch as it found it
}

TEST_F(CurrencyControllerTest, NoFileInTheDataDirectoryHoldsABalanceReadably) {
    // The credit lands on the default 10 coins, so the balance becomes exactly 12345, the digits
    // searched for below.
    CurrencyController::CreditBalance(coins, 12345 - 10);
    CurrencyController::CreditBalance(diamonds, 12345);
    ASSERT_EQ(CurrencyController::GetBalance(coins), 12345);
    PrefsStorage::Close(); // the database and its journal as the process leaves them
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        files.push_back(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra parentheses keep this from being parsed as a function declaration.
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes.find("12345"), std::string::npos) << entry.path();
    }
    // Without a file to search, the loop above would pass without proving anything.
    EXPECT_FALSE(files.empty());
    ASSERT_TRUE(Open());
    // Shows that the digits were missing because they were enciphered, not because the balance was
    // never written.
    EXPECT_EQ(CurrencyController::GetBalance(coins), 12345);
}

TEST_F(CurrencyControllerTest, ABalanceIsReadAndWrittenWithEncipheringOnWhateverTheSwitchWas) {
    SecurePrefs::SetEncryptValues(false);
    CurrencyController::CreditBalance(coins, 1);
    EXPECT_FALSE(SecurePrefs::EncryptValues());
    {
        // Only an enciphered value reads back while the switch is on.
        SecurePrefs::EncryptScope enciphered;
        // The fallback of -1 tells an unreadable value apart from the ledger's own default; 10 + 1
        // gives 11.
        EXPECT_EQ(SecurePrefs::GetInt("coins", -1), 11);
    }
    SecurePrefs::SetEncryptValues(true);
    CurrencyController::CreditBalance(coins, 1);
    EXPECT_TRUE(SecurePrefs::EncryptValues());
    SecurePrefs::SetEncryptValues(false);
    // Both credits count although the switch differed between them, and the read turns enciphering
    // on by itself.
    EXPECT_EQ(CurrencyController::GetBalance(coins), 12);
}

} // namespace
} // namespace game
