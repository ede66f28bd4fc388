// The button base and the small scene helpers: the scene button, the loading label and the
// Zevan back key.
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "game/shell/LevelLoader.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using testing_support::QuietLog;
using testing_support::TestWorld;

namespace {

// The helpers are driven by clicks, a direct call and a queued key, and the result is read from
// the active scene's name or the pending-load flag. Build positions follow the order in which
// SetUp adds the scenes: menu is 0, story 1 and selectEpisodeZevan 2, so reordering them changes
// where the buttons lead. Components start in the first frame after Boot, which is why most tests
// run one before they act.
class ShellButtonsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With three scenes, Go's index 2 is the last valid position and Nowhere's 9 lies outside
        // the build.
        world.Scene("menu", R"({"objects": [
          {"name": "Go", "components": [{"type": "Button"}, {"type": "ButtonGotoScene", "sceneIndex": 2}]},
          {"name": "Nowhere", "components": [{"type": "Button"}, {"type": "ButtonGotoScene", "sceneIndex": 9}]},
          {"name": "Panel", "components": [{"type": "LevelLoader", "playBtn": "Panel/Play", "progressText": "Panel/Progress"}],
           "children": [{"name": "Play", "components": [{"type": "Button"}]},
                        {"name": "Progress", "components": [{"type": "Text", "text": ""}]}]}]})");
        world.Scene(
            "story",
            R"({"objects": [{"name": "Back", "components": [{"type": "ZevanGameManager"}]}]})");
        world.Scene("selectEpisodeZevan", R"({"objects": []})");
    }
    engine::Button& ButtonAt(const char* path) {
        return *world.GetEngine().FindObject(path)->GetComponent<engine::Button>();
    }
    // The name belongs to the active scene, so it is fetched anew after each load and not kept.
    const std::string& Scene() { return world.GetEngine().ActiveScene().name; }

    TestWorld world;
};

} // namespace

TEST_F(ShellButtonsTest, ASceneButtonLoadsItsBuildPositionOnceItHasStarted) {
    world.Boot();
    // Clicked before any frame has run: the click is lost, not held back until the listener
    // exists.
    ButtonAt("Go").Click();
    world.Frames(1);
    EXPECT_EQ(Scene(), "menu") << "its click listener is registered when it starts";
    ButtonAt("Go").Click();
    world.Frames(1);
    EXPECT_EQ(Scene(), "selectEpisodeZevan");
}

TEST_F(ShellButtonsTest, ASceneButtonToAPositionOutsideTheBuildStays) {
    QuietLog quiet;
    world.Boot();
    world.Frames(1);
    ButtonAt("Nowhere").Click();
    world.Frames(1);
    EXPECT_EQ(Scene(), "menu");
}

TEST_F(ShellButtonsTest, TheLoadingLabelHidesTheStartControlAndLoadsNothing) {
    world.Boot();
    world.Frames(1);
    auto* loader = world.GetEngine().FindComponent<game::LevelLoader>();
    // Position 1 is a valid scene, so the missing load below is not a refusal of the index.
    loader->LoadLevel(1);
    EXPECT_FALSE(world.GetEngine().FindObject("Panel/Play")->ActiveSelf());
    EXPECT_EQ(loader->progressText->text, "Loading...");
    EXPECT_FALSE(world.GetEngine().IsLoadPending());
}

TEST_F(ShellButtonsTest, TheZevanBackKeyOpensItsMapInTheSameFrame) {
    world.Boot("story");
    // Idle frames first, to show that the scene stays until the key arrives.
    world.Frames(3);
    EXPECT_EQ(Scene(), "story");
    world.GetEngine().QueueKeyDown(static_cast<int>(engine::KeyCode::Escape));
    // This single frame must both handle the queued key and finish the load.
    world.Frames(1);
    EXPECT_EQ(Scene(), "selectEpisodeZevan");
}
