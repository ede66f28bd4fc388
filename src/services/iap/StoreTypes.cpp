/*
 * Converts the enums to their names, and reason names back to values, by searching small tables.
 * Each reason table serves both directions, so a listed reason printed by ReasonName parses back
 * to itself.
 */
#include "services/iap/StoreTypes.h"

#include <array>
#include <utility>

namespace services::iap {
namespace {

// A new enumerator needs a row here and a larger count. Raising the count alone would add a
// value-initialised entry, PurchasingUnavailable with an empty name, and FromName would then
// accept empty text.
constexpr std::array<std::pair<InitializationFailureReason, std::string_view>, 3>
    initializationNames{{
        {InitializationFailureReason::PurchasingUnavailable, "PurchasingUnavailable"},
        {InitializationFailureReason::NoProductsAvailable, "NoProductsAvailable"},
        {InitializationFailureReason::AppNotKnown, "AppNotKnown"},
    }};

constexpr std::array<std::pair<PurchaseFailureReason, std::string_view>, 8> purchaseNames{{
    {PurchaseFailureReason::PurchasingUnavailable, "PurchasingUnavailable"},
    {PurchaseFailureReason::ExistingPurchasePending, "ExistingPurchasePending"},
    {PurchaseFailureReason::ProductUnavailable, "ProductUnavailable"},
    {PurchaseFailureReason::SignatureInvalid, "SignatureInvalid"},
    {PurchaseFailureReason::UserCancelled, "UserCancelled"},
    {PurchaseFailureReason::PaymentDeclined, "PaymentDeclined"},
    {PurchaseFailureReason::DuplicateTransaction, "DuplicateTransaction"},
    {PurchaseFailureReason::Unknown, "Unknown"},
}};

// A value without a row gives "Unknown". For initialization reasons that text has no row of its
// own, so it does not parse back.
template <class E, std::size_t N>
std::string_view NameOf(const std::array<std::pair<E, std::string_view>, N>& names, E value) {
    for (const auto& [reason, name] : names) {
        if (reason == value) {
            return name;
        }
    }
    return "Unknown";
}

// The comparison is exact, including case: "AppNotKnown" is found, "appnotknown" gives nullopt.
template <class E, std::size_t N>
std::optional<E> FromName(const std::array<std::pair<E, std::string_view>, N>& names,
                          std::string_view text) {
    for (const auto& [reason, name] : names) {
        if (name == text) {
            return reason;
        }
    }
    return std::nullopt;
}

} // namespace

std::string_view ProductTypeName(ProductType type) {
    switch (type) {
    case ProductType::Consumable:
        return "Consumable";
    case ProductType::NonConsumable:
        return "NonConsumable";
    case ProductType::Subscription:
        return "Subscription";
    }
    // Reached only by a number cast to the enum outside its three values, such as 3.
    return "Consumable";
}

std::string_view ReasonName(InitializationFailureReason reason) {
    return NameOf(initializationNames, reason);
}

std::optional<InitializationFailureReason> InitializationFailureFromName(std::string_view name) {
    return FromName(initializationNames, name);
}

std::string_view ReasonName(PurchaseFailureReason reason) {
    return NameOf(purchaseNames, reason);
}

std::optional<PurchaseFailureReason> PurchaseFailureFromName(std::string_view name) {
    return FromName(purchaseNames, name);
}

} // namespace services::iap
