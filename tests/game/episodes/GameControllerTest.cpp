/*
 * Checks coin prices by code: 1 to 6 take theirs from the config, 10 to 50 in steps of five cost
 * their own number, and other codes, such as 0, 7 or 55, cost 100000.
 */
#include "game/episodes/GameController.h"

#include "game/core/GameConfig.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(GameControllerPrices, EveryCodeHasItsPrice) {
    GameConfig config;
    // The six values differ, so two fields read in each other's place would fail.
    config.youBeachshirtCost = 11;
    config.youSwimsuitCost = 12;
    config.riniBikiniCost = 13;
    config.riniSwimsuitCost = 14;
    config.youCoupleshirtCost = 16;
    config.youRingCost = 17;
    const std::pair<int, int> table[] = {
        {1, 11},     {2, 12},      {3, 13},      {4, 14},      {5, 16},       {6, 17},
        {10, 10},    {15, 15},     {20, 20},     {25, 25},     {30, 30},      {35, 35},
        {40, 40},    {45, 45},     {50, 50},     {0, 100000},  {-1, 100000},  {7, 100000},
        {9, 100000}, {11, 100000}, {14, 100000}, {55, 100000}, {100, 100000},
    };
    for (const auto& [code, price] : table) {
        EXPECT_EQ(GameController::CoinPrice(code, config), price) << "code " << code;
    }
}

} // namespace
} // namespace game
