// The level loader's targets, the square banner it hides on the way, and which of several
// loaders is registered as `instance`.
#include "game/shell/LoadLevelScript.h"

#include "game/ads/PrimaryAdController.h"
#include "services/adnet/AdnetFixture.h"
#include "services/adnet/PrimaryNetwork.h"
#include "services/prefs/PlainPrefs.h"

using game::LoadLevelScript;
using game::PrimaryAdController;
using services::PlainPrefs;
using services::adnet::AdWorld;
using services::adnet::Network;
using services::adnet::PrimaryAd;

namespace {

// Sends loaders placed in a small scene to other scenes and checks where they end up and what they
// leave in the saved values. A test enters the "from" scene, sets a loader's level name, calls
// ContinueLevel and lets enough frames pass for the delayed load to happen. Everything in one test
// shares a single world and one set of saved values, so the order of steps matters.
const char* from = R"({"objects": [
  {"name": "Config", "components": [{"type": "ConfigController"}]},
  {"name": "Ads", "components": [{"type": "PrimaryAdController"}]},
  {"name": "First", "components": [{"type": "LoadLevelScript", "showMobileAds": false}]},
  {"name": "Second", "components": [{"type": "LoadLevelScript", "showMobileAds": false}]}
]})";
const char* empty = R"({"objects": [{"name": "Here"}]})";

class LoadLevelScriptTest : public testing_support::AdnetFixture {
protected:
    void AddContent(testing_support::TestWorld& w) override {
        w.Scene("from", from);
        for (const char* name :
             {"mainMenu", "selectEpisode", "selectEpisodeProlog", "scene1", "scene7"}) {
            w.Scene(name, empty);
        }
        w.OpenStores();
    }
    // The base fixture is set up first; without latency the requested banner is shown within the
    // two frames the test gives it.
    void SetUp() override {
        AdnetFixture::SetUp();
        AdWorld::Get().Knobs(Network::Primary).latency = 0;
    }
    void Enter() {
        engine->RequestLoad("from");
        world.Frames(2);
    }
    // The reference lasts only as long as the scene, so it has to be fetched again after each
    // Enter.
    LoadLevelScript& Loader(const char* object) {
        return *engine->FindObject(object)->GetComponent<LoadLevelScript>();
    }
};

} // namespace

TEST_F(LoadLevelScriptTest, EachLevelNameLeadsToItsSceneAndTheResumeHidesTheSquareBanner) {
    struct Case {
        const char* levelName;
        const char* savedScene; // "currentSceneName", null for none
        const char* expectedScene;
        bool squareHidden;
    };
    const Case cases[] = {
        {"MainMenu", nullptr, "scene1", true}, // exact names only; no saved scene: scene1
        {"mainMenu", "scene7", "mainMenu", true},
        {"selectEpisode", "scene7", "selectEpisode", false},
        {"selectEpisodeProlog", "scene7", "selectEpisodeProlog", false},
        {"", "scene7", "scene7", true},
        {"scene1", "scene7", "scene7", true}, // a story name is still a resume
    };
    // The case without a saved scene must stay first: the later ones store currentSceneName and
    // nothing removes it again.
    for (const Case& c : cases) {
        if (c.savedScene) {
            PlainPrefs::SetString("currentSceneName", c.savedScene);
        }
        PlainPrefs::SetString("CurrBlockName", std::string("Block-") + c.levelName);
        Enter();
        PrimaryAdController::instance->RequestBannerSquare();
        world.Frames(2);
        const PrimaryAd& square = PrimaryAdController::instance->BannerView2()->NetworkAd();
        // The banner has to be visible before the loader runs, otherwise finding it hidden
        // afterwards would prove nothing.
        ASSERT_EQ(square.State(), PrimaryAd::BannerState::Shown);
        Loader("First").levelName = c.levelName;
        Loader("First").ContinueLevel(false);
        world.Frames(61);
        EXPECT_EQ(engine->ActiveScene().name, c.expectedScene) << c.levelName;
        EXPECT_EQ(square.State() == PrimaryAd::BannerState::Hidden, c.squareHidden) << c.levelName;
        // The first two letters tell the targets apart: "scene1" and "scene7" start with "sc",
        // "selectEpisode" with "se". Only a resume copies CurrBlockName into SkipIntroBlock.
        const bool resume = c.expectedScene[0] == 's' && c.expectedScene[1] == 'c';
        EXPECT_EQ(PlainPrefs::GetString("SkipIntroBlock", "none"),
                  resume ? std::string("Block-") + c.levelName : std::string("none"))
            << c.levelName;
        // Reset so that a value left by one resume cannot pass for the result of the next case.
        PlainPrefs::SetString("SkipIntroBlock", "none");
        if (!c.savedScene) {
            // Falling back to scene1 must not store it as the saved scene.
            EXPECT_FALSE(PlainPrefs::HasKey("currentSceneName"));
        }
    }
}

TEST_F(LoadLevelScriptTest, TheFirstLoaderToWakeIsRegisteredUntilItsSceneGoes) {
    Enter();
    EXPECT_EQ(LoadLevelScript::instance.Get(), &Loader("First"));
    engine->RequestLoad("mainMenu");
    world.Frames(1);
    EXPECT_FALSE(LoadLevelScript::instance) << "gone with its scene";
    Enter();
    // Entering again builds new loaders, so this is another object than before, registered because
    // the old one had gone.
    EXPECT_EQ(LoadLevelScript::instance.Get(), &Loader("First"));
}

TEST_F(LoadLevelScriptTest, ASecondRequestMovesTheEndForBothRoutines) {
    Enter();
    LoadLevelScript& loader = Loader("Second");
    loader.levelName = "selectEpisode";
    loader.ContinueLevel(false);
    world.Frames(30);
    loader.ContinueLevel(false);
    world.Frames(45);
    // This is 75 frames after the first request, past the 61 that suffice for a single one, but
    // only 45 after the second. The next 16 bring that to 61, and the load happens.
    EXPECT_EQ(engine->ActiveScene().name, "from") << "the first routine waits for the new end";
    world.Frames(16);
    EXPECT_EQ(engine->ActiveScene().name, "selectEpisode");
}
