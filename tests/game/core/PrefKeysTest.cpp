/*
 * Pins the spelling of the preference keys, the default scene name and the start values of the
 * game state. Keys are compared with literal strings, because a changed spelling would leave
 * values stored under the old key unfound. The scene name comes from the plain preferences, so its
 * test opens the stores first. GameState is static and shared by the process, and
 * ProcessState::ResetAll brings it back.
 */
#include "game/core/PrefKeys.h"

#include "engine/ProcessState.h"
#include "game/core/GameState.h"
#include "services/prefs/PlainPrefs.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// The built names are what old saves and the story content know: they must not drift.
TEST(PrefKeysTest, KeysAreBuiltByAppendingWithNoSeparator) {
    // The variable part may come last, first or in the middle, and any underscore belongs to the
    // fixed text: 3 gives SkipIntroBlock3, but 12 gives paidWorld_12.
    const std::pair<std::string, std::string> cases[] = {
        {PrefKeys::PaidWorld(12), "paidWorld_12"},
        {PrefKeys::PaidWorld(0), "paidWorld_0"},
        {PrefKeys::SkipIntroBlock(3), "SkipIntroBlock3"},
        {PrefKeys::AdsRemoved("scene5"), "adsRemoved_scene5"},
        {PrefKeys::ClueOpened("scene_zevan"), "clueOpened_scene_zevan"},
        {PrefKeys::WardrobeRoom("hair_casual"), "hair_casual_room"},
        {PrefKeys::PaidWardrobeChoice("hair_casual", 2), "paid_hair_casual_2"},
        {PrefKeys::ActionTime("rewarded_video"), "rewarded_video_time"},
    };
    for (const auto& [built, expected] : cases) {
        EXPECT_EQ(built, expected);
    }
    EXPECT_NE(PrefKeys::SKIP_INTRO_BLOCK, PrefKeys::SKIP_INTRO_BLOCK_PLAY_BUTTON);
}

TEST(PrefKeysTest, TheCurrentSceneIsSceneOneUntilTheStoryNamesAnother) {
    testing_support::TestWorld world;
    world.OpenStores();
    EXPECT_EQ(PrefKeys::CurrentSceneName(), "scene1");
    // Reading the default must not store it.
    EXPECT_FALSE(services::PlainPrefs::HasKey("currentSceneName"));
    services::PlainPrefs::SetString("currentSceneName", "scene5");
    EXPECT_EQ(PrefKeys::AdsRemoved(PrefKeys::CurrentSceneName()), "adsRemoved_scene5");
}

TEST(GameStateTest, ANewRunStartsFromTheStartValues) {
    // Values unlike the defaults, so the checks below fail if the reset skips one of these fields.
    GameState::currentWorld = 7;
    GameState::currentSubWorld = 2;
    GameState::currentSubWorldName = "Kencan";
    GameState::unlockedWorld = 4;
    engine::ProcessState::ResetAll();
    EXPECT_EQ(GameState::currentWorld, 0);
    EXPECT_EQ(GameState::currentSubWorld, 0);
    EXPECT_EQ(GameState::currentLevel, 0);
    EXPECT_EQ(GameState::currentSubWorldName, "Subworld name");
    EXPECT_EQ(GameState::unlockedWorld, -1);
    EXPECT_EQ(GameState::unlockedSubWord, -1);
    EXPECT_EQ(GameState::unlockedLevel, -1);
}

} // namespace
} // namespace game
