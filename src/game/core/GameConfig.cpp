/*
 * Makes the configuration record's fields known to the reflection system by name, so that content
 * can fill them in; it holds no other logic. The ad ids form a nested record, whose own fields are
 * registered with AdUnitIds.
 */
#include "game/core/GameConfig.h"

#include "engine/Reflection.h"

namespace game {
namespace {

// The quoted names are what content refers to, so renaming one here also means changing the
// content that sets it. A field added to the struct needs an entry here before content can set it
// by name.
const auto registration = engine::Register<GameConfig>("GameConfig")
                              .Field("adUnits", &GameConfig::adUnits)
                              .Field("adPeriod", &GameConfig::adPeriod)
                              .Field("rewardedVideoPeriod", &GameConfig::rewardedVideoPeriod)
                              .Field("rewardedVideoAmount", &GameConfig::rewardedVideoAmount)
                              .Field("androidPackageID", &GameConfig::androidPackageID)
                              .Field("iosAppID", &GameConfig::iosAppID)
                              .Field("macAppID", &GameConfig::macAppID)
                              .Field("facebookPageID", &GameConfig::facebookPageID)
                              .Field("removeEpisodeAdCost", &GameConfig::removeEpisodeAdCost)
                              .Field("youBeachshirtCost", &GameConfig::youBeachshirtCost)
                              .Field("youSwimsuitCost", &GameConfig::youSwimsuitCost)
                              .Field("riniBikiniCost", &GameConfig::riniBikiniCost)
                              .Field("riniSwimsuitCost", &GameConfig::riniSwimsuitCost)
                              .Field("youCoupleshirtCost", &GameConfig::youCoupleshirtCost)
                              .Field("youRingCost", &GameConfig::youRingCost);

} // namespace
} // namespace game
