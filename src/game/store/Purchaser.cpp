/*
 * Runs real-money purchases from the buy call to the confirmed credit. Start hands the store
 * service a product list and a listener; once the service answers with its controller, the buy
 * methods pass a product id to BuyProductID. A bought product comes back through the listener to
 * ProcessPurchase, which credits it and answers Complete, or Pending while the credit is unsaved.
 * Update then retries the save and confirms the waiting purchases when it lands. The controller
 * and extensions are shared by all Purchaser components, whereas the listener and the waiting list
 * belong to one.
 */
#include "game/store/Purchaser.h"

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "engine/Reflection.h"
#include "engine/Time.h"
#include "game/core/CurrencyController.h"
#include "game/kit/Toast.h"
#include "game/store/PurchaseCredits.h"
#include "services/iap/PurchaseService.h"
#include "services/iap/SimulatedStore.h"
#include "services/iap/StoreController.h"

namespace game {

using services::iap::ProductType;
using services::iap::PurchaseProcessingResult;

// Static, so they outlast a single component: a Purchaser that starts later finds the controller
// set and skips initialization.
std::shared_ptr<services::iap::StoreController> Purchaser::m_StoreController;
std::shared_ptr<services::iap::ExtensionProvider> Purchaser::m_StoreExtensionProvider;

namespace {

// The store's purchase prompt names the product in the player's language: a listing's
// titleKey is looked up like any text the code writes, its title being the Indonesian form.
const bool storeTitlesInLanguage = [] {
    services::iap::SimulatedStore::SetTitleTranslator(
        [](std::string_view key, std::string_view title) {
            return InPlayersLanguage(CodeText{key, title});
        });
    return true;
}();

const auto registration = engine::Register<Purchaser>("Purchaser")
                              .Field("removeAdId", &Purchaser::removeAdId)
                              .Field("iapItems", &Purchaser::iapItems)
                              .Field("iapDiamondItems", &Purchaser::iapDiamondItems)
                              .Field("changeDiamonds", &Purchaser::changeDiamonds)
                              .Method("InitializePurchasing", &Purchaser::InitializePurchasing)
                              .Method("IsInitialized", &Purchaser::IsInitialized)
                              .Method("BuyProduct", &Purchaser::BuyProduct)
                              .Method("BuyDiamondProduct", &Purchaser::BuyDiamondProduct)
                              .Method("RemoveAd", &Purchaser::RemoveAd)
                              .Method("BuyConsumable", &Purchaser::BuyConsumable)
                              .Method("BuyNonConsumable", &Purchaser::BuyNonConsumable)
                              .Method("BuySubscription", &Purchaser::BuySubscription)
                              .Method("BuyProductID", &Purchaser::BuyProductID)
                              .Method("RestorePurchases", &Purchaser::RestorePurchases)
                              .Method("AwaitingConfirmation", &Purchaser::AwaitingConfirmation);

// The store controller belongs to one run of the game.
const bool resetRegistered = engine::ProcessState::OnReset([] {
    // With the controller gone, the first Purchaser to start in the next run initializes the
    // service again.
    Purchaser::m_StoreController.reset();
    Purchaser::m_StoreExtensionProvider.reset();
});

// Measured on the unscaled clock, so a game paused through its time scale still retries.
constexpr double saveRetrySeconds = 1.0;

// The service holds a listener it can outlive; this one answers for the component while it
// exists. A purchase delivered after the component is gone stays unconfirmed for next time.
class Listener final : public services::iap::StoreListener {
public:
    explicit Listener(Purchaser* owner) : owner(owner) {}

    void OnInitialized(std::shared_ptr<services::iap::StoreController> controller,
                       std::shared_ptr<services::iap::ExtensionProvider> extensions) override {
        if (auto* p = owner.Get()) {
            p->OnInitialized(std::move(controller), std::move(extensions));
        }
    }
    void OnInitializeFailed(services::iap::InitializationFailureReason reason) override {
        if (auto* p = owner.Get()) {
            p->OnInitializeFailed(reason);
        }
    }
    void OnInitializeFailed(services::iap::InitializationFailureReason reason,
                            const std::string& message) override {
        if (auto* p = owner.Get()) {
            p->OnInitializeFailed(reason, message);
        }
    }
    PurchaseProcessingResult
    ProcessPurchase(const services::iap::PurchaseEvent& purchase) override {
        auto* p = owner.Get();
        return p ? p->ProcessPurchase(purchase) : PurchaseProcessingResult::Pending;
    }
    void OnPurchaseFailed(const services::iap::Product& product,
                          services::iap::PurchaseFailureReason reason) override {
        if (auto* p = owner.Get()) {
            p->OnPurchaseFailed(product, reason);
        }
    }

private:
    engine::Ref<Purchaser> owner;
};

} // namespace

void Purchaser::Awake() {
    instance = this;
    // Created here because Start may pass it to the service straight away.
    listener = std::make_shared<Listener>(this);
}

void Purchaser::Start() {
    if (!m_StoreController) {
        InitializePurchasing();
    }
}

void Purchaser::Update() {
    // Nothing is done per frame until ProcessPurchase has left a purchase waiting for its save.
    if (!awaitingSave.empty()) {
        ConfirmSavedCredits();
    }
}

void Purchaser::OnDestroy() {
    // Gives up only this component's share. If the service still holds the listener, its calls
    // find no owner and do nothing, or answer Pending for a purchase.
    listener.reset();
}

// Lists every product the game can sell before the service starts: the three general ones, the
// coin and diamond offers from content, and the ad removal. The outcome arrives through the
// listener, so IsInitialized turns true only when OnInitialized stores both objects.
void Purchaser::InitializePurchasing() {
    if (IsInitialized()) {
        return;
    }
    using services::iap::appleAppStore;
    using services::iap::googlePlay;
    services::iap::PurchaseConfiguration config;
    config.AddProduct(kProductIDConsumable, ProductType::Consumable);
    config.AddProduct(kProductIDNonConsumable, ProductType::NonConsumable);
    // The subscription goes by a different product name in each of the two stores, so both are
    // given beside the common id.
    config.AddProduct(kProductIDSubscription, ProductType::Subscription,
                      {{std::string(appleAppStore), kProductNameAppleSubscription},
                       {std::string(googlePlay), kProductNameGooglePlaySubscription}});
    for (const auto& item : iapItems) {
        config.AddProduct(item.productID, item.productType);
    }
    for (const auto& item : iapDiamondItems) {
        config.AddProduct(item.productID, item.productType);
    }
    config.AddProduct(removeAdId, ProductType::NonConsumable);
    services::iap::PurchaseService::Get().Initialize(listener, config);
}

bool Purchaser::IsInitialized() const {
    // Both are required: BuyProductID uses the controller and RestorePurchases the extensions,
    // each without a further null check.
    return m_StoreController && m_StoreExtensionProvider;
}

void Purchaser::BuyProduct(int index) {
    // The negative test precedes the cast to an unsigned type. With three coin products, 0 to 2
    // start a purchase, while -1 and 3 only log an error.
    if (index < 0 || static_cast<std::size_t>(index) >= iapItems.size()) {
        engine::Log::Error("Purchaser.BuyProduct: index " + std::to_string(index) +
                           " is outside the " + std::to_string(iapItems.size()) +
                           " coin products; nothing was bought");
        return;
    }
    BuyProductID(iapItems[static_cast<std::size_t>(index)].productID);
}

void Purchaser::BuyDiamondProduct(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= iapDiamondItems.size()) {
        engine::Log::Error("Purchaser.BuyDiamondProduct: index " + std::to_string(index) +
                           " is outside the " + std::to_string(iapDiamondItems.size()) +
                           " diamond products; nothing was bought");
        return;
    }
    BuyProductID(iapDiamondItems[static_cast<std::size_t>(index)].productID);
}

void Purchaser::RemoveAd() {
    BuyProductID(removeAdId);
}

void Purchaser::BuyConsumable() {
    BuyProductID(kProductIDConsumable);
}

void Purchaser::BuyNonConsumable() {
    BuyProductID(kProductIDNonConsumable);
}

void Purchaser::BuySubscription() {
    BuyProductID(kProductIDSubscription);
}

// The common path of all the buy methods. It only starts the purchase and credits nothing; the
// result comes back later as ProcessPurchase or OnPurchaseFailed.
void Purchaser::BuyProductID(const std::string& productId) {
    if (!IsInitialized()) {
        engine::Log::Info("BuyProductID FAIL. Not initialized.");
        return;
    }
    const auto product = m_StoreController->WithID(productId);
    // An id the store does not know gives no product, so the pointer is tested before its
    // availability is read.
    if (product && product->availableToPurchase) {
        engine::Log::Info("Purchasing product asychronously: '" + product->definition.id + "'");
        m_StoreController->InitiatePurchase(*product);
        return;
    }
    engine::Log::Info("BuyProductID: " + productId +
                      " FAIL. Not purchasing product, either is not found or is not available "
                      "for purchase");
}

void Purchaser::RestorePurchases() {
    if (!IsInitialized()) {
        engine::Log::Info("RestorePurchases FAIL. Not initialized.");
        return;
    }
    using engine::RuntimePlatform;
    const RuntimePlatform platform = engine::Application::Platform();
    // Restoring goes through the Apple extensions, so other platforms stop here with a log line.
    if (platform != RuntimePlatform::IPhonePlayer && platform != RuntimePlatform::OSXPlayer) {
        engine::Log::Info("RestorePurchases FAIL. Not supported on this platform. Current = " +
                          std::string(engine::Application::PlatformName(platform)));
        return;
    }
    engine::Log::Info("RestorePurchases started ...");
    // The callback captures nothing of the component, so it may run after this Purchaser is gone.
    m_StoreExtensionProvider->GetAppleExtensions().RestoreTransactions([](bool result) {
        engine::Log::Info(std::string("RestorePurchases continuing: ") +
                          (result ? "true" : "false") +
                          ". If no further messages, no purchases available to restore.");
    });
}

void Purchaser::OnInitialized(std::shared_ptr<services::iap::StoreController> controller,
                              std::shared_ptr<services::iap::ExtensionProvider> extensions) {
    engine::Log::Info("OnInitialized: PASS");
    // From here on IsInitialized is true and the buy methods reach the store.
    m_StoreController = std::move(controller);
    m_StoreExtensionProvider = std::move(extensions);
}

void Purchaser::OnInitializeFailed(services::iap::InitializationFailureReason reason) {
    engine::Log::Info("OnInitializeFailed InitializationFailureReason:" +
                      std::string(services::iap::ReasonName(reason)));
}

void Purchaser::OnInitializeFailed(services::iap::InitializationFailureReason, const std::string&) {
}

// Settles one delivered purchase. Complete tells the service that the game is done with it;
// Pending keeps it open until ConfirmPendingPurchase is called. The ad removal is handled first,
// then the id is looked up among the coin and diamond offers.
PurchaseProcessingResult Purchaser::ProcessPurchase(const services::iap::PurchaseEvent& purchase) {
    const services::iap::Product& product = purchase.purchasedProduct;
    const std::string& id = product.definition.id;
    if (id == removeAdId) {
        // Nothing is stored: the button goes for this screen only.
        if (auto* button = engine::Engine::Get().FindWithTag(removeAdButtonTag)) {
            button->SetActive(false);
        }
        if (auto* toast = Toast::Require("Purchaser.ProcessPurchase")) {
            toast->ShowMessage(InPlayersLanguage(removeAdPurchased), 2);
        }
        return PurchaseProcessingResult::Complete;
    }

    // Neither loop stops at a match, so the last one wins, and a diamond offer beats a coin offer
    // with the same id. The index is a position in iapItems only: the second coin product gives 1,
    // any diamond product -1.
    const IAPItem* found = nullptr;
    int index = -1;
    int currency = CurrencyController::COINS;
    for (std::size_t i = 0; i < iapItems.size(); ++i) {
        if (iapItems[i].productID == id) {
            engine::Log::Info("ProcessPurchase: PASS. Product: '" + id + "'");
            found = &iapItems[i];
            index = static_cast<int>(i);
        }
    }
    for (const auto& item : iapDiamondItems) {
        if (item.productID == id) {
            engine::Log::Info("ProcessPurchase: PASS. Product: '" + id + "'");
            found = &item;
            index = -1;
            currency = CurrencyController::DIAMONDS;
        }
    }
    if (!found) {
        return PurchaseProcessingResult::Complete; // one of the general products: nothing to do
    }
    const IAPItem item = *found; // the listeners may change the arrays

    // Stays true for products that are not consumable: they write no credit, so there is no save
    // to wait for.
    bool saved = true;
    if (item.productType == ProductType::Consumable) {
        // Must come before Credit, which does not check for repeats itself. Returning here also
        // keeps the listeners from hearing of the same purchase twice.
        if (PurchaseCredits::IsCredited(product.transactionID)) {
            engine::Log::Info("ProcessPurchase: transaction " + product.transactionID +
                              " was credited before; confirmed without a second credit");
            return PurchaseProcessingResult::Complete;
        }
        // False means that the save has not landed, not that the credit was refused. The amount
        // and the id are already written, so only the save may be repeated, never this call.
        saved = PurchaseCredits::Credit(currency, item.value, product.transactionID);
    }
    // Raised whether or not the save landed, since the balance has already been changed.
    onItemPurchased.Raise(item, index);
    if (saved) {
        return PurchaseProcessingResult::Complete;
    }
    engine::Log::Warning("ProcessPurchase: the credit of transaction " + product.transactionID +
                         " is not saved yet; it is confirmed once the save lands");
    // The whole product is kept because ConfirmPendingPurchase needs it later.
    awaitingSave.push_back(product);
    nextSaveRetry = engine::Time::UnscaledTime() + saveRetrySeconds;
    return PurchaseProcessingResult::Pending;
}

// Only logs: the credit is given in ProcessPurchase, so a failed purchase leaves nothing to take
// back.
void Purchaser::OnPurchaseFailed(const services::iap::Product& product,
                                 services::iap::PurchaseFailureReason reason) {
    engine::Log::Info(
        "OnPurchaseFailed: FAIL. Product: '" + product.definition.storeSpecificId +
        "', PurchaseFailureReason: " + std::string(services::iap::ReasonName(reason)));
}

// Runs each frame while purchases wait. A save made elsewhere may have landed meanwhile, so that
// is checked first; a retry of its own waits for the set time. A purchase left waiting at 10.0 s
// is retried from 11.0 s, and after a failure at 11.0 s again from 12.0 s.
void Purchaser::ConfirmSavedCredits() {
    if (!PurchaseCredits::SaveLanded()) {
        if (engine::Time::UnscaledTime() < nextSaveRetry) {
            return;
        }
        // Set before the attempt, so a failed save also waits a full interval instead of being
        // repeated every frame.
        nextSaveRetry = engine::Time::UnscaledTime() + saveRetrySeconds;
        if (!PurchaseCredits::RetrySave()) {
            return;
        }
    }
    // Leaves the waiting list untouched, so the confirmation is tried again on a later frame.
    if (!m_StoreController) {
        return;
    }
    // Landed means that no write is pending at all, so the whole list can be confirmed at once. It
    // is moved out first so that a purchase added during the confirmations cannot disturb the
    // loop; clear() gives the moved-from list a definite empty state.
    auto saved = std::move(awaitingSave);
    awaitingSave.clear();
    for (const auto& product : saved) {
        engine::Log::Info("ProcessPurchase: the credit of transaction " + product.transactionID +
                          " is saved; confirmed");
        m_StoreController->ConfirmPendingPurchase(product);
    }
}

} // namespace game
