// Full-screen overlays: above everything, across scene loads, taking all input while the game
// underneath keeps stepping.
#include "engine/Overlay.h"

#include "engine/Application.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "support/Probe.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using testing_support::Probe;
using testing_support::TestWorld;

namespace {

// Opens a prompt template over a running scene and checks who receives clicks and keys, which
// overlay ranks on top and what survives a scene load. Input is queued on the engine and then
// handled by stepping the world, so the input checks come after a Frames call. The fixture boots
// its own world for each test, but the probe journal is static and has to be emptied by hand. The
// game's button stretches over the whole canvas, so a click that leaks past the prompt shows up as
// a ping.
const char* scene = R"({"objects": [
  {"name": "Game", "rect": {"stretch": true}, "components": [{"type": "Probe", "label": "game"}, {"type": "Image"},
    {"type": "Button", "onClick": [{"target": "Game", "call": "Probe.Ping"}]}]}
]})";

// A prompt with a small button in the middle and nothing blocking around it.
const char* prompt = R"({"name": "Prompt", "rect": {"stretch": true}, "children": [
  {"name": "Ok", "rect": {"anchor": [0.5, 0.5], "size": [200, 100]},
   "components": [{"type": "Probe", "label": "ok"}, {"type": "Image"},
                  {"type": "Button", "onClick": [{"target": "Ok", "call": "Probe.Ping"}]}]}]})";

class OverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.Scene("first", scene);
        world.Scene("second", scene);
        world.Template("Prompt", prompt);
        engine = &world.Boot();
        world.Frames(1);
        // Drops the hooks written during boot, and whatever an earlier test left in the static
        // journal.
        Probe::Journal().clear();
    }
    // Looks the object up at each call, so no pointer is kept across a scene load. The results are
    // dereferenced unchecked, so a scene with "Game" must be running.
    engine::Button& GameButton() {
        return *engine->FindObject("Game")->GetComponent<engine::Button>();
    }
    TestWorld world;
    engine::Engine* engine = nullptr;
};

} // namespace

TEST_F(OverlayTest, WhileOpenOnlyItsOwnButtonsTakeClicksAndKeysReachNothing) {
    engine::Object* overlay = engine::Overlay::Open("Prompt");
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(engine::Overlay::IsOpen());

    engine->QueueClick({20, 20});            // a gap of the overlay, over the game's button
    // Names the button itself instead of a point, so blocking the hit test alone would not stop
    // it.
    engine->QueueButtonClick(&GameButton()); // a scripted click straight on the game
    engine->QueueKeyDown(static_cast<int>(engine::KeyCode::Escape));
    world.Frames(1);
    EXPECT_TRUE(Probe::Pings().empty());
    EXPECT_FALSE(engine::Input::GetKeyDown(engine::KeyCode::Escape));

    // The centre of the 720 by 1280 canvas: Ok covers x 260 to 460 and y 590 to 690.
    engine->QueueClick({360, 640});
    world.Frames(1);
    EXPECT_EQ(Probe::Pings(), std::vector<std::string>{"Ping:ok"});

    engine::Overlay::Close(overlay);
    world.Frames(1);
    EXPECT_FALSE(engine::Overlay::IsOpen());
    // Without this, "Ping:ok" would still be in the list compared below.
    Probe::Journal().clear();
    engine->QueueClick({20, 20});
    engine->QueueKeyDown(static_cast<int>(engine::KeyCode::Escape));
    world.Frames(1);
    EXPECT_EQ(Probe::Pings(), std::vector<std::string>{"Ping:game"});
    EXPECT_TRUE(engine::Input::GetKeyDown(engine::KeyCode::Escape));
}

TEST_F(OverlayTest, AKeyGoesOnlyToTheOverlayOnTop) {
    engine::Object* lower = engine::Overlay::Open("Prompt");
    engine::Object* upper = engine::Overlay::Open("Prompt");
    ASSERT_TRUE(lower && upper);
    const auto escape = engine::KeyCode::Escape;
    engine->QueueKeyDown(static_cast<int>(escape));
    world.Frames(1);
    EXPECT_TRUE(engine::Overlay::KeyDown(escape, *upper));
    EXPECT_FALSE(engine::Overlay::KeyDown(escape, *lower));
    EXPECT_FALSE(engine::Input::GetKeyDown(escape));
    world.Frames(1);
    EXPECT_FALSE(engine::Overlay::KeyDown(escape, *upper)) << "a key lasts one frame";

    engine::Overlay::Close(upper); // closing: the one below is on top at once
    engine->QueueKeyDown(static_cast<int>(escape));
    world.Frames(1);
    EXPECT_TRUE(engine::Overlay::KeyDown(escape, *lower));
    EXPECT_FALSE(engine::Input::GetKeyDown(escape));
}

TEST_F(OverlayTest, StaysAboveSurvivorsMadeLaterAndAcrossSceneLoadsWhileTheGameSteps) {
    engine::Object* overlay = engine::Overlay::Open("Prompt");
    // Made after the overlay, so creation order alone would put this root last.
    engine::Object* later = engine->CreateObject("LaterSurvivor");
    engine::DontDestroyOnLoad(later);
    ASSERT_FALSE(engine->Survivors().roots.empty());
    EXPECT_EQ(engine->Survivors().roots.back().get(), overlay->Parent())
        << "the overlay layer is drawn and hit last";

    const double before = engine::Time::GameTime();
    engine->RequestLoad("second");
    world.Frames(30);
    // Thirty frames must add more than 0.4 s, about 13 ms each, which fails if an open overlay
    // pauses game time.
    EXPECT_GT(engine::Time::GameTime(), before + 0.4);
    // Both scenes hold the same objects, so only the name tells that the load took place.
    EXPECT_EQ(engine->ActiveScene().name, "second");
    EXPECT_TRUE(engine::Overlay::IsOpen());
    EXPECT_TRUE(engine::Overlay::Contains(*engine->FindObject("Overlays/Prompt/Ok")));
    EXPECT_FALSE(engine::Overlay::Contains(*engine->FindObject("Game")));
    EXPECT_EQ(engine::Overlay::Open("NoSuchTemplate"), nullptr);
}
