#pragma once
// The vocabulary of the purchase service: product kinds, what a product is, the reasons an
// initialization or a purchase fails, and what the game answers for a delivered purchase.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace services::iap {

// The numbers are the ones content uses: 0 consumable, 1 non-consumable, 2 subscription.
enum class ProductType { Consumable = 0, NonConsumable = 1, Subscription = 2 };
std::string_view ProductTypeName(ProductType type);

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
std::string_view ReasonName(InitializationFailureReason reason);
std::optional<InitializationFailureReason> InitializationFailureFromName(std::string_view name);

enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown
};
std::string_view ReasonName(PurchaseFailureReason reason);
std::optional<PurchaseFailureReason> PurchaseFailureFromName(std::string_view name);

// What the listener answers for a delivered purchase: Complete lets the service forget the
// transaction at once; Pending keeps it until ConfirmPendingPurchase, and a transaction still
// held when the game ends is delivered again at the next initialization.
enum class PurchaseProcessingResult { Complete, Pending };

// The store names that per-store ids are given for.
inline constexpr std::string_view appleAppStore = "AppleAppStore";
inline constexpr std::string_view googlePlay = "GooglePlay";

struct ProductDefinition {
    std::string id;              // the game's id
    std::string storeSpecificId; // the id at the store the service runs against
    ProductType type = ProductType::Consumable;
};

// A product as the store knows it. The transaction fields are filled in a delivered purchase.
struct Product {
    ProductDefinition definition;
    bool availableToPurchase = true;
    std::string title;     // from the store listing
    std::string priceText; // from the store listing, e.g. "Rp 15.000"
    std::string transactionID;
    bool hasReceipt = false;
};

// Products to register, in order. A per-store id replaces the game's id at that store.
class PurchaseConfiguration {
public:
    PurchaseConfiguration& AddProduct(std::string id, ProductType type);
    PurchaseConfiguration& AddProduct(std::string id, ProductType type,
                                      std::map<std::string, std::string, std::less<>> storeIds);

    struct Entry {
        std::string id;
        ProductType type = ProductType::Consumable;
        std::map<std::string, std::string, std::less<>> storeIds;
    };
    const std::vector<Entry>& Entries() const { return entries; }

private:
    std::vector<Entry> entries;
};

struct PurchaseEvent {
    Product purchasedProduct;
};

} // namespace services::iap
