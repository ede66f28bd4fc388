/*
 * Makes both kinds of offer known to the engine's reflection, so their fields can be set by name,
 * and gives the product types names for the same purpose.
 */
#include "game/store/IAPItem.h"

#include "engine/Reflection.h"

template <> struct engine::EnumNames<services::iap::ProductType> {
    static constexpr std::pair<const char*, int> table[] = {
        {"Consumable", 0}, {"NonConsumable", 1}, {"Subscription", 2}};
    // Checked against the last name in the table; a table that falls short stops the build.
    static_assert(engine::NamesCoverEnum(table, services::iap::ProductType::Subscription));
    static constexpr std::span<const std::pair<const char*, int>> names{table};
};

namespace game {

// The bool exists only so that its initializer runs the registration at program start.
const bool IAPItem::registered = [] {
    engine::Register<IAPItem>("IAPItem")
        .Field("productID", &IAPItem::productID)
        .Field("productType", &IAPItem::productType)
        .Field("value", &IAPItem::value)
        .Field("price", &IAPItem::price);
    return true;
}();

const bool ChangeDiamondItem::registered = [] {
    engine::Register<ChangeDiamondItem>("ChangeDiamondItem")
        .Field("coinValue", &ChangeDiamondItem::coinValue)
        .Field("DiamondValue", &ChangeDiamondItem::DiamondValue);
    return true;
}();

} // namespace game
