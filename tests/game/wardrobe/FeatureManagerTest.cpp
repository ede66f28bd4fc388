// The wardrobe model on a small character: first run, stepping with wrap-around, parts
// without choices or without their object, saved indices beyond the choices, a press of the
// start control without a model, and a screen whose object tree is incomplete.
#include "game/wardrobe/FeatureManager.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/wardrobe/SceneChanger.h"
#include "game/wardrobe/WardrobeWorld.h"
#include "services/prefs/PlainPrefs.h"
#include "services/prefs/PrefsStorage.h"

#include <gtest/gtest.h>

using game::FeatureManager;
using game::WardrobeParts;
using services::PlainPrefs;
using testing_support::QuietLog;
using wardrobe_test::WardrobeWorld;

namespace {

// Looks for a part of a line, and only in what was logged after the mark. Callers take the mark
// right before the step they check, so an earlier line with the same text cannot satisfy them.
bool LoggedSince(std::uint64_t mark, const std::string& text) {
    for (const auto& line : engine::Log::Since(mark)) {
        if (line.text.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

} // namespace

// No worn key is stored beforehand, so what the loop finds was created during the boot.
TEST(FeatureManagerTest, FirstRunShowsChoiceZeroAndCreatesTheTwelveWornKeysWithoutSaving) {
    WardrobeWorld world;
    world.OpenStores();
    world.Boot();
    for (int feature = 0; feature < WardrobeParts::featureCount; ++feature) {
        const std::string part(WardrobeParts::youParts[feature]);
        SCOPED_TRACE(part);
        EXPECT_EQ(world.Model().features[feature].ID, part);
        EXPECT_EQ(world.Model().features[feature].currIndex, 0);
        EXPECT_EQ(world.Shown(feature), "Textures/" + part + "/0");
        EXPECT_TRUE(PlainPrefs::HasKey(part + "_room"));
        // The default of -1 tells a stored 0 from an absent key.
        EXPECT_EQ(PlainPrefs::GetInt(part + "_room", -1), 0);
    }
    EXPECT_TRUE(services::PrefsStorage::HasPendingWrites()) << "written, not saved";
}

TEST(FeatureManagerTest, SteppingWrapsBothWaysAndSparklesOnlyOffChoiceZero) {
    struct Case {
        const char* what;
        int feature; // 0 has four choices, 1 a single one
        int start;
        int delta;
        int expected;
        bool sparkle;
    };
    const Case cases[] = {
        {"next from the first", 0, 0, +1, 1, true},
        {"next from the last wraps to the first", 0, 3, +1, 0, false},
        {"previous from the first wraps to the last", 0, 0, -1, 3, true},
        {"previous onto the first", 0, 1, -1, 0, false},
        {"a single choice: next stays", 1, 0, +1, 0, false},
        {"a single choice: previous stays", 1, 0, -1, 0, false},
    };
    // Part 1 gets a single choice, so stepping either way from 0 has to land on 0 again. The other
    // parts have four, which makes 3 the last index.
    auto counts = WardrobeWorld::Choices(4);
    counts[1] = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case lets the sparkle count start from zero.
        WardrobeWorld world(counts);
        world.OpenStores();
        // Stored before the boot, because the model picks its starting choice from this key as it
        // loads.
        PlainPrefs::SetInt(std::string(WardrobeParts::youParts[c.feature]) + "_room", c.start);
        world.Boot();
        // Covers the two parts used in the cases, 0 and 1. Another part in the table would need
        // its own name here.
        const char* sparkles = c.feature == 0 ? "Hair" : "Outfit";
        if (c.delta > 0) {
            world.Model().NextChoice(c.feature);
        } else {
            world.Model().PreviousChoice(c.feature);
        }
        EXPECT_EQ(world.Model().features[c.feature].currIndex, c.expected);
        EXPECT_EQ(world.Shown(c.feature), "Textures/" +
                                              std::string(WardrobeParts::youParts[c.feature]) +
                                              "/" + std::to_string(c.expected));
        EXPECT_EQ(world.PlayedSparkles(sparkles), c.sparkle ? 1 : 0);
        EXPECT_EQ(PlainPrefs::GetInt(std::string(WardrobeParts::youParts[c.feature]) + "_room"),
                  c.start)
            << "stepping wears nothing";
    }
}

// The two directions differ: 9 is too high and falls back to choice 0, while -2 goes to the last
// choice, 3. It is not a remainder, which for four choices would turn -2 into 2.
TEST(FeatureManagerTest, ASavedIndexBeyondTheChoicesShowsChoiceZeroAndKeepsTheKey) {
    WardrobeWorld world;
    world.OpenStores();
    PlainPrefs::SetInt("YouHairHome_room", 9);
    PlainPrefs::SetInt("YouOutfit_room", -2);
    world.Boot();
    EXPECT_EQ(world.Model().features[6].currIndex, 0);
    EXPECT_EQ(world.Shown(6), "Textures/YouHairHome/0");
    EXPECT_EQ(PlainPrefs::GetInt("YouHairHome_room"), 9) << "until the part is worn again";
    EXPECT_EQ(world.Model().features[1].currIndex, 3) << "below 0 wraps to the last";
}

TEST(FeatureManagerTest, APartWithoutChoicesOrWithoutItsObjectShowsNothingAndRefusesChanges) {
    QuietLog quiet;
    // Three ways for a part to have nothing to show: part 2 has no sprite folder, part 5 has an
    // empty one, and part 8 has its three choices but no object to show them on.
    auto counts = WardrobeWorld::Choices(3);
    counts[2] = -1; // no folder
    counts[5] = 0;  // an empty folder
    WardrobeWorld world(counts, {8});
    world.OpenStores();
    // Choice 1 of the jacket is stored as already bought, so the refusals below cannot be put down
    // to a missing payment.
    PlainPrefs::SetInt("paid_YouJacket_1", 1);
    // Taken before the boot, since the complaints about sprites and objects are logged while the
    // model loads.
    const auto mark = engine::Log::LastSequence();
    world.Boot();
    EXPECT_TRUE(LoggedSince(mark, "\"YouJacket\" has no sprites under Textures/YouJacket/"));
    EXPECT_TRUE(LoggedSince(mark, "\"YouJacketJersey\" has no sprites"));
    EXPECT_TRUE(LoggedSince(mark, "\"YouJacketHome\" has no child object with an image"));
    EXPECT_EQ(world.Shown(2), "none");
    EXPECT_EQ(world.Shown(5), "none");

    const auto stepped = engine::Log::LastSequence();
    // The steps are uneven on purpose: next, previous, next would leave a working part at index 1,
    // so a final index of 0 shows that they were refused. BuyOrWear() must refuse as well, and the
    // absent paid key below confirms that nothing was bought.
    for (int feature : {2, 5, 8}) {
        world.Model().NextChoice(feature);
        world.Model().PreviousChoice(feature);
        world.Model().NextChoice(feature);
        world.Model().BuyOrWear(feature);
        EXPECT_EQ(world.Model().features[feature].currIndex, 0);
    }
    EXPECT_TRUE(LoggedSince(stepped, "FeatureManager.NextChoice: part \"YouJacket\" has nothing"));
    EXPECT_EQ(world.PlayedSparkles("Jacket"), 0);
    EXPECT_FALSE(PlainPrefs::HasKey("paid_YouJacketJersey_1"));
    // The other parts work as ever.
    world.Model().NextChoice(0);
    EXPECT_EQ(world.Shown(0), "Textures/YouHair/1");
}

// -1 and 12 lie directly outside the valid range of 0 to 11. SetCurrent() accepts 40 and stores
// it, so currFeature can hold an index that the other calls would refuse.
TEST(FeatureManagerTest, FeatureIndicesOutsideTheTwelveAreRefusedWithAnErrorLine) {
    QuietLog quiet;
    WardrobeWorld world;
    world.OpenStores();
    world.Boot();
    const auto mark = engine::Log::LastSequence();
    for (int feature : {-1, 12}) {
        world.Model().NextChoice(feature);
        world.Model().PreviousChoice(feature);
        world.Model().BuyOrWear(feature);
    }
    EXPECT_TRUE(LoggedSince(mark, "FeatureManager.NextChoice: feature -1 is not one of the 12"));
    EXPECT_TRUE(LoggedSince(mark, "FeatureManager.BuyOrWear: feature 12 is not one of the 12"));
    world.Model().SetCurrent(40);
    EXPECT_EQ(world.Model().currFeature, 40) << "selecting is not range-checked";
}

// Part 4 is stepped to another choice without being worn. Switching the character off and on
// discards that step and returns to the worn choice 0. Loading another scene then leaves the
// static instance null, so code that outlives the wardrobe has to check it.
TEST(FeatureManagerTest, TheModelThatWokeLastIsTheInstanceAndEnablingAgainReloadsTheWornChoices) {
    WardrobeWorld world;
    world.OpenStores();
    world.Boot();
    EXPECT_EQ(FeatureManager::instance.Get(), &world.Model());
    world.Model().NextChoice(4);
    world.Character().SetActive(false);
    world.Character().SetActive(true);
    EXPECT_EQ(world.Model().features[4].currIndex, 0);
    world.World().GetEngine().LoadNow("elsewhere");
    EXPECT_EQ(FeatureManager::instance.Get(), nullptr);
}

TEST(FeatureManagerTest, TheStartControlWithoutAWardrobeModelStaysAndSaysWhy) {
    QuietLog quiet;
    // The plain test world is used because WardrobeWorld would bring a model with it.
    testing_support::TestWorld world;
    world.Scene("wardrobe",
                R"({"objects": [{"name": "Start", "components": [{"type": "SceneChanger"}]}]})");
    world.Scene("scene1", R"({"objects": []})");
    world.OpenStores();
    world.Boot();
    const auto mark = engine::Log::LastSequence();
    world.GetEngine().FindComponent<game::SceneChanger>()->SceneStory();
    // Gives a requested scene change a frame to happen, so that still being in "wardrobe" means
    // something.
    world.Frames(1);
    EXPECT_TRUE(LoggedSince(mark, "SceneChanger.SceneStory: no wardrobe model"));
    EXPECT_EQ(world.GetEngine().ActiveScene().name, "wardrobe");
    // The refused start must not store worn choices either.
    EXPECT_FALSE(PlainPrefs::HasKey("YouHair_room"));
}

TEST(WardrobeScreenTest, AScreenMissingPartsOfItsTreeSaysWhatIsMissingAndKeepsTheRest) {
    QuietLog quiet;
    // This text is appended to the scene's object list, hence the leading comma. The tree has one
    // row in one box: a hair row with a Previous button and a buy button, but no Next button, no
    // row label and no outfit row. The jersey box is absent altogether.
    WardrobeWorld world(WardrobeWorld::Choices(4), {}, R"(,
      {"name": "Screen", "components": [{"type": "UiManager", "BoxCasual": "Screen/BoxCasual",
                                         "buttons": ["Screen/BoxCasual/NavigationContainer/NavigationHair/Previous"]}],
       "children": [{"name": "BoxCasual", "children": [{"name": "NavigationContainer", "children": [
         {"name": "NavigationHair", "children": [
           {"name": "Previous", "components": [{"type": "Button"}]},
           {"name": "BuyOrWear", "components": [{"type": "Button"}],
            "children": [{"name": "Label", "components": [{"type": "Text"}]}]}]}]}]}]})");
    world.OpenStores();
    const auto mark = engine::Log::LastSequence();
    world.Boot();
    world.Frames(2);
    EXPECT_TRUE(LoggedSince(mark, "UiManager: missing Screen/BoxJersey/NavigationContainer"));
    EXPECT_TRUE(LoggedSince(
        mark, "missing button Screen/BoxCasual/NavigationContainer/NavigationHair/Next"));
    EXPECT_TRUE(LoggedSince(
        mark, "missing row label Screen/BoxCasual/NavigationContainer/NavigationHair/Text"));
    EXPECT_TRUE(LoggedSince(mark, "missing Screen/BoxCasual/NavigationContainer/NavigationOutfit"));
    // The rows that are there still work, and their label follows.
    auto& engine = world.World().GetEngine();
    // Previous from choice 0 wraps to 3, the last of four. The buy label is updated in the frame
    // that follows, and then shows the price of the choice now on screen, since nothing has been
    // bought.
    engine.FindObject("Screen/BoxCasual/NavigationContainer/NavigationHair/Previous")
        ->GetComponent<engine::Button>()
        ->Click();
    world.Frames(1);
    EXPECT_EQ(world.Model().features[0].currIndex, 3);
    EXPECT_EQ(
        engine.FindObject("Screen/BoxCasual/NavigationContainer/NavigationHair/BuyOrWear/Label")
            ->GetComponent<engine::Text>()
            ->text,
        "2 Diamond");
}
