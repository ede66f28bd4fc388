#pragma once
// The long-lived purchase component on the service holder: registers the game's products with
// the purchase service, starts purchases, credits completed consumables and tells the open
// shops about them.
//
// A completed consumable is credited exactly once: to coins for an item of iapItems, to
// diamonds for one of iapDiamondItems (an id in both counts as the diamond item), whether or
// not a shop is open. The transaction is confirmed to the service only once the credit is
// saved (see PurchaseCredits); until then the service keeps it and would deliver it again.

#include "engine/Component.h"
#include "engine/Service.h"
#include "engine/Signal.h"
#include "game/localization/CodeText.h"
#include "game/store/IAPItem.h"
#include "services/iap/StoreListener.h"

#include <memory>
#include <string>
#include <vector>

namespace services::iap {
class StoreController;
class ExtensionProvider;
} // namespace services::iap

namespace game {

class Purchaser : public engine::Component, public engine::Service<Purchaser> {
public:
    static std::shared_ptr<services::iap::StoreController> m_StoreController;
    static std::shared_ptr<services::iap::ExtensionProvider> m_StoreExtensionProvider;

    // Three general products no screen sells.
    static constexpr const char* kProductIDConsumable = "consumable";
    static constexpr const char* kProductIDNonConsumable = "nonconsumable";
    static constexpr const char* kProductIDSubscription = "subscription";
    static constexpr const char* kProductNameAppleSubscription = "kisah.subscription.apple";
    static constexpr const char* kProductNameGooglePlaySubscription = "kisah.subscription.google";

    static constexpr const char* removeAdButtonTag = "RemoveAdButton";
    static constexpr CodeText removeAdPurchased{"store_remove_ads_purchased",
                                                "Pembelian berhasil."};

    std::string removeAdId;
    std::vector<IAPItem> iapItems;        // coin products, in shop order
    std::vector<IAPItem> iapDiamondItems; // diamond products, in shop order
    std::vector<ChangeDiamondItem> changeDiamonds;
    // After a completed purchase of an item: the item and its position in iapItems (-1 for a
    // diamond product). A consumable has been credited by the time this is raised.
    engine::Signal<Purchaser, const IAPItem&, int> onItemPurchased;

    void Awake() override;
    void Start() override;
    void Update() override;
    double NextUpdateDue() const override { return awaitingSave.empty() ? never : 0; }
    void OnDestroy() override;

    void InitializePurchasing();
    bool IsInitialized() const;
    void BuyProduct(int index);
    void BuyDiamondProduct(int index);
    void RemoveAd();
    void BuyConsumable();
    void BuyNonConsumable();
    void BuySubscription();
    void BuyProductID(const std::string& productId);
    void RestorePurchases();

    // The purchase service's calls.
    void OnInitialized(std::shared_ptr<services::iap::StoreController> controller,
                       std::shared_ptr<services::iap::ExtensionProvider> extensions);
    void OnInitializeFailed(services::iap::InitializationFailureReason reason);
    void OnInitializeFailed(services::iap::InitializationFailureReason reason,
                            const std::string& message);
    services::iap::PurchaseProcessingResult
    ProcessPurchase(const services::iap::PurchaseEvent& purchase);
    void OnPurchaseFailed(const services::iap::Product& product,
                          services::iap::PurchaseFailureReason reason);

    // Credited purchases whose save has not landed yet, awaiting their confirmation.
    std::size_t AwaitingConfirmation() const { return awaitingSave.size(); }

private:
    void ConfirmSavedCredits();

    std::shared_ptr<services::iap::StoreListener> listener;
    std::vector<services::iap::Product> awaitingSave;
    double nextSaveRetry = 0;
};

} // namespace game
