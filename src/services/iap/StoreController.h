#pragma once
// The handles the service gives a listener when initialization succeeds. They belong to one
// run of the game: after a restart they refuse every call with an error line.

#include "services/iap/StoreTypes.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace services::iap {

class StoreController {
public:
    explicit StoreController(std::uint64_t session) : session(session) {}

    // The registered products, in registration order.
    std::vector<Product> All() const;
    // The product registered under the game's id; nullopt when there is none.
    std::optional<Product> WithID(std::string_view productId) const;
    // The outcome arrives later through ProcessPurchase or OnPurchaseFailed.
    void InitiatePurchase(const Product& product);
    // For a purchase answered with Pending: the service forgets its transaction now.
    void ConfirmPendingPurchase(const Product& product);

private:
    std::uint64_t session;
};

class AppleExtensions {
public:
    explicit AppleExtensions(std::uint64_t session) : session(session) {}
    // Answers true once the store was reached (false when it could not be); the non-consumables
    // bought earlier then arrive through ProcessPurchase.
    void RestoreTransactions(std::function<void(bool)> answer);

private:
    std::uint64_t session;
};

class ExtensionProvider {
public:
    explicit ExtensionProvider(std::uint64_t session) : apple(session) {}
    AppleExtensions& GetAppleExtensions() { return apple; }

private:
    AppleExtensions apple;
};

} // namespace services::iap
