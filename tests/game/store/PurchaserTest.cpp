// The purchase component against the simulated store: which currency a completed purchase
// credits, that it is credited once, and that the store hears "complete" only after the
// credit is saved.
#include "game/store/Purchaser.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "game/core/CurrencyController.h"
#include "game/store/PurchaseCredits.h"
#include "game/ui/DialogWorld.h"
#include "services/iap/PurchaseService.h"
#include "services/iap/StoreController.h"
#include "services/prefs/PrefsFaultVfs.h"
#include "services/prefs/PrefsStorage.h"

#include <gtest/gtest.h>

namespace {

using game::CurrencyController;
using game::Purchaser;
using services::iap::PurchaseService;

// Buys products from a simulated store and checks the balances, the purchase event and what the
// store still holds unconfirmed. A purchase starts in BuyProductID and, within the next frames, is
// credited and announced; the store is told it is complete only once the preferences are saved.
// The purchase service and the write limit outlive a single test, so the fixture resets them
// around each one.
const char* shopScene = R"({"objects": [
  {"name": "Controller", "components": [{"type": "BaseController", "gameMaster": "Holder"}]},
  {"name": "Store", "components": [
    {"type": "SimulatedStore"},
    {"type": "Purchaser", "removeAdId": "noads",
     "iapItems": [{"productID": "coins100", "value": 100}, {"productID": "both", "value": 7},
                  {"productID": "badge", "productType": "NonConsumable", "value": 5}],
     "iapDiamondItems": [{"productID": "gems10", "value": 10}, {"productID": "both", "value": 3}]}]},
  {"name": "RemoveAds", "tag": "RemoveAdButton"},
  {"name": "DialogRoot", "tag": "DialogRoot"}
]})";

class PurchaserTest : public ::testing::Test {
protected:
    // The stores and the purchase service are opened before Boot, so both are there when the
    // scene's store and purchaser start.
    void SetUp() override {
        PurchaseService::Knobs().Reset();
        world.World().Scene("shop", shopScene);
        world.World().OpenStores();
        PurchaseService::Get().Open(world.World().DataDir());
        world.World().Boot("shop");
        world.Frames(3); // started, initialized
        ASSERT_TRUE(Shop().IsInitialized());
        // Notes each event as id@index: "badge@2" is the third coin item, and diamond items arrive
        // with -1.
        notified = Shop().onItemPurchased.Connect([this](const game::IAPItem& item, int index) {
            heard.push_back(item.productID + "@" + std::to_string(index));
        });
    }
    void TearDown() override {
        // The write limit is lifted here as well, so a test that stops early cannot make the next
        // one's saves fail.
        services::PrefsFaultVfs::LimitWrites(std::nullopt);
        PurchaseService::Get().Close();
        PurchaseService::Knobs().Reset();
    }

    Purchaser& Shop() { return *Purchaser::instance; }
    // Runs two frames after the request, so the store's answer has been handled when it returns.
    void Buy(const std::string& id) {
        Shop().BuyProductID(id);
        world.Frames(2);
    }
    static int Coins() { return CurrencyController::GetBalance(CurrencyController::COINS); }
    static int Diamonds() { return CurrencyController::GetBalance(CurrencyController::DIAMONDS); }

    testing_support::QuietLog quiet; // the test world has no music service
    dialog_test::DialogWorld world;
    engine::Connection notified;
    std::vector<std::string> heard;
};

TEST_F(PurchaserTest, ACompletedPurchaseCreditsTheCurrencyOfItsArrayOnce) {
    struct Case {
        const char* product;
        int coins;
        int diamonds;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {"coins100", 100, 0, {"coins100@0"}},
        {"gems10", 0, 10, {"gems10@-1"}},
        {"both", 0, 3, {"both@-1"}},                 // an id in both arrays is the diamond item
        {"badge", 0, 0, {"badge@2"}},                // not a consumable: nothing credited
        {Purchaser::kProductIDConsumable, 0, 0, {}}, // matches no item: nobody is told
    };
    // All the purchases share one world and the balances add up, so each case compares
    // differences.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.product);
        heard.clear();
        const int coins = Coins();
        const int diamonds = Diamonds();
        Buy(c.product);
        EXPECT_EQ(Coins() - coins, c.coins);
        EXPECT_EQ(Diamonds() - diamonds, c.diamonds);
        EXPECT_EQ(heard, c.heard);
        EXPECT_EQ(PurchaseService::Get().UnconfirmedCount(), 0u) << "confirmed once saved";
        EXPECT_FALSE(services::PrefsStorage::HasPendingWrites());
    }
}

TEST_F(PurchaserTest, ATransactionDeliveredAgainAfterItsCreditIsConfirmedWithoutASecondOne) {
    Buy("coins100");
    // A new player starts with 10 coins, so one purchase of 100 makes 110.
    ASSERT_EQ(Coins(), 110);
    const auto record = game::PurchaseCredits::Record();
    ASSERT_EQ(record.size(), 1u);
    // The game died after saving the credit and before the store heard: the store delivers
    // the same transaction again.
    services::iap::Product product = *Purchaser::m_StoreController->WithID("coins100");
    // The copied product gets the id already on record; that id is what marks the delivery as a
    // repeat.
    product.transactionID = record[0];
    heard.clear();
    // The answer is Complete although nothing is credited, since otherwise the store would go on
    // delivering the transaction.
    EXPECT_EQ(Shop().ProcessPurchase({product}), services::iap::PurchaseProcessingResult::Complete);
    EXPECT_EQ(Coins(), 110);
    EXPECT_TRUE(heard.empty());
}

TEST_F(PurchaserTest, ACreditWhoseSaveFailedIsConfirmedOnceTheSaveLands) {
    // With no writes allowed, the credit stays in memory and cannot be saved.
    services::PrefsFaultVfs::LimitWrites(0);
    Buy("coins100");
    EXPECT_EQ(Coins(), 110) << "credited in memory";
    EXPECT_EQ(heard, std::vector<std::string>{"coins100@0"});
    // This counts what the purchaser still has to confirm; UnconfirmedCount below is the store's
    // own view.
    EXPECT_EQ(Shop().AwaitingConfirmation(), 1u);
    // Time passes while writing still fails, so a confirmation that merely waited a while would be
    // caught.
    world.Seconds(2);
    EXPECT_EQ(PurchaseService::Get().UnconfirmedCount(), 1u) << "not confirmed while unsaved";

    services::PrefsFaultVfs::LimitWrites(std::nullopt);
    world.Seconds(1.5); // the next retry lands it
    EXPECT_FALSE(services::PrefsStorage::HasPendingWrites());
    EXPECT_EQ(Shop().AwaitingConfirmation(), 0u);
    EXPECT_EQ(PurchaseService::Get().UnconfirmedCount(), 0u);
    EXPECT_EQ(Coins(), 110);
}

// This product is known by "removeAdId" and is in neither item array, so no purchase event is
// expected.
TEST_F(PurchaserTest, TheRemoveAdsProductHidesItsButtonToastsAndStoresNothing) {
    const auto before = services::PrefsStorage::List();
    Buy("noads");
    EXPECT_FALSE(world.World().GetEngine().FindObject("RemoveAds")->ActiveSelf());
    EXPECT_EQ(world.Toasts().MessageOnScreen(), "Pembelian berhasil.");
    EXPECT_TRUE(heard.empty());
    // Compares the number of stored entries, not their contents.
    EXPECT_EQ(services::PrefsStorage::List().size(), before.size());
    EXPECT_EQ(PurchaseService::Get().UnconfirmedCount(), 0u);
}

} // namespace
