/*
 * Runs real currency displays in an engine world and checks that their labels follow the ledger. A
 * credit or debit through CurrencyController raises the static onBalanceChanged signal, the
 * displays connected to it refresh their Text, and the tests read that text back. The signal
 * outlives any scene, so its listener count shows whether displays join and leave together with
 * their objects.
 */
#include "game/core/CurrencyBallance.h"

#include "engine/ui/Text.h"
#include "game/core/CurrencyController.h"
#include "services/prefs/SecurePrefs.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using testing_support::TestWorld;

// A coin display and a diamond display on one screen, and a display without a label.
class CurrencyBallanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.Scene("shop", R"({"objects": [
            {"name": "Coins", "components": [{"type": "Text"}, {"type": "CurrencyBallance", "currencyIndex": 0}]},
            {"name": "Diamonds", "components": [{"type": "Text"}, {"type": "CurrencyBallance", "currencyIndex": 1}]},
            {"name": "Bare", "components": [{"type": "CurrencyBallance", "currencyIndex": 1}]}
        ]})");
        world.OpenStores();
        world.Boot();
        world.Frames(1);
    }

    std::string Label(const std::string& path) {
        engine::Object* object = world.GetEngine().FindObject(path);
        // An absent object gives "(gone)", which lets a test assert destruction. An object that is
        // found must carry a Text, so Bare cannot be asked for.
        return object ? object->GetComponent<engine::Text>()->text : "(gone)";
    }

    TestWorld world;
};

TEST_F(CurrencyBallanceTest, EachDisplayShowsItsOwnBalanceFromTheStart) {
    EXPECT_EQ(Label("Coins"), "10");
    EXPECT_EQ(Label("Diamonds"), "0");
}

TEST_F(CurrencyBallanceTest, BothDisplaysFollowEveryChangeOfEitherCurrency) {
    CurrencyController::CreditBalance(CurrencyController::DIAMONDS, 25);
    EXPECT_EQ(Label("Diamonds"), "25");
    EXPECT_EQ(Label("Coins"), "10");

    ASSERT_TRUE(CurrencyController::DebitBalance(CurrencyController::COINS, 4));
    EXPECT_EQ(Label("Coins"), "6");
    EXPECT_EQ(Label("Diamonds"), "25");

    // The coin display re-reads its balance on a diamond change too.
    {
        // This write goes past the ledger, so 77 reaches the coin label only if the diamond credit
        // below makes it re-read.
        services::SecurePrefs::EncryptScope enciphered;
        services::SecurePrefs::SetInt("coins", 77);
    }
    CurrencyController::CreditBalance(CurrencyController::DIAMONDS, 1);
    EXPECT_EQ(Label("Coins"), "77");
    EXPECT_EQ(Label("Diamonds"), "26");
}

TEST_F(CurrencyBallanceTest, ARefusedDebitLeavesTheDisplaysAlone) {
    // The marker text would be overwritten by any refresh, even one that shows the same balance.
    world.GetEngine().FindObject("Coins")->GetComponent<engine::Text>()->text = "untouched";
    EXPECT_FALSE(CurrencyController::DebitBalance(CurrencyController::COINS, 11));
    EXPECT_EQ(Label("Coins"), "untouched");
}

TEST_F(CurrencyBallanceTest, ADestroyedDisplayIsNoLongerCalled) {
    // The third listener is Bare, which connects even though it has no label to fill.
    ASSERT_EQ(CurrencyController::onBalanceChanged.ListenerCount(), 3u);
    world.GetEngine().Destroy(world.GetEngine().FindObject("Coins"));
    world.Frames(1);
    EXPECT_EQ(Label("Coins"), "(gone)");
    EXPECT_EQ(CurrencyController::onBalanceChanged.ListenerCount(), 2u);
    // A call into the freed display would be caught by the sanitizer runs.
    CurrencyController::CreditBalance(CurrencyController::COINS, 5);
    CurrencyController::CreditBalance(CurrencyController::DIAMONDS, 2);
    EXPECT_EQ(Label("Diamonds"), "2");
}

TEST_F(CurrencyBallanceTest, DisplaysLeaveWithTheirScene) {
    world.GetEngine().RequestLoad("shop");
    world.Frames(1);
    // One frame after the request the old displays have disconnected; the new ones connect in the
    // next frame.
    EXPECT_EQ(CurrencyController::onBalanceChanged.ListenerCount(), 0u)
        << "before the new scene starts";
    world.Frames(1);
    EXPECT_EQ(CurrencyController::onBalanceChanged.ListenerCount(), 3u);
    CurrencyController::CreditBalance(CurrencyController::COINS, 1);
    EXPECT_EQ(Label("Coins"), "11");
}

} // namespace
} // namespace game
