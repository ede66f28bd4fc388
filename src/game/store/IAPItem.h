#pragma once

#include "services/iap/StoreTypes.h"

#include <string>

namespace game {

// One product offered for real money, set in content on the purchase component.
struct IAPItem {
    std::string productID; // the product's id at the store
    // Only consumables are credited.
    services::iap::ProductType productType = services::iap::ProductType::Consumable;
    int value = 0;   // coins or diamonds credited, and the amount in the shop's hint label
    float price = 0; // kept with the product; the shop's price labels are their own text

    static const bool registered;
};

// One exchange offer: DiamondValue diamonds for coinValue coins.
struct ChangeDiamondItem {
    int coinValue = 0;
    int DiamondValue = 0;

    static const bool registered;
};

} // namespace game
