#pragma once

#include "engine/NonNegativeInt.h"
#include "game/core/AdUnitIds.h"

#include <string>

namespace game {

// Prices, periods, rewards and the ad networks' ids, set in content on the ConfigController
// of the service holder and read through ConfigController::Config() at the moment they are
// needed. A field left unset reads 0 or empty: a price of 0 means free, an amount of 0 pays
// nothing, an adPeriod of 0 never holds an interstitial back. Nothing writes it at run time.
// Content cannot set a price below zero: it would pay the player for buying.
struct GameConfig {
    AdUnitIds adUnits;
    int adPeriod = 0;            // seconds between paced interstitials
    int rewardedVideoPeriod = 0; // seconds of cool-down after a rewarded video
    int rewardedVideoAmount = 0; // coins per rewarded video
    std::string androidPackageID;
    std::string iosAppID;
    std::string macAppID;
    std::string facebookPageID;
    // Coins: removing one episode's video ads, or opening its clues.
    engine::NonNegativeInt removeEpisodeAdCost;
    // Coins for the story's items, codes 1 to 6.
    engine::NonNegativeInt youBeachshirtCost;
    engine::NonNegativeInt youSwimsuitCost;
    engine::NonNegativeInt riniBikiniCost;
    engine::NonNegativeInt riniSwimsuitCost;
    engine::NonNegativeInt youCoupleshirtCost;
    engine::NonNegativeInt youRingCost;
};

} // namespace game
