// The player figure as stories and the wardrobe use it: the shipped template with its worn
// choices, its expressions and dress styles, and the art contract that every choice of a
// part fills exactly that part's rectangle of the figure.
#include "game/wardrobe/PlayerFigure.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "game/wardrobe/WardrobeParts.h"
#include "services/prefs/PlainPrefs.h"
#include "support/TestWorld.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using game::PlayerFigure;
using game::WardrobeParts;
using testing_support::QuietLog;
using testing_support::TestWorld;

namespace {

// Copies the shipped template file as it stands, so the tests run on the real content and not on a
// copy kept in the test. A file that cannot be opened gives an empty string here.
std::string ShippedTemplate() {
    std::ifstream in(std::string(KISAH_CONTENT_DIR) + "/templates/wardrobe/PlayerFigure.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class PlayerFigureTest : public ::testing::Test {
protected:
    // `set` is the inside of a JSON object, without its braces: it is pasted into the scene's
    // "set" block, so several values are parted by commas. It fills `figure`, so each test calls
    // it before anything else.
    void Boot(const std::string& set) {
        world.UseShippedAssets();
        world.Template("wardrobe/PlayerFigure", ShippedTemplate());
        // At the canvas's own size, so a canvas unit is a source pixel.
        world.Scene("story", R"({"objects": [{"template": "wardrobe/PlayerFigure", "name": "Player",
            "rect": {"anchor": [0, 0], "pivot": [0, 0], "size": [300, 460]}, "set": {)" +
                                 set + "}}]}");
        // The two choices are stored before the world boots, so the figure finds them when it
        // starts. No jacket choice is stored, which is why the tests expect the jacket numbered 0.
        world.OpenStores();
        services::PlainPrefs::SetInt("YouHairSchool_room", 2);
        services::PlainPrefs::SetInt("YouOutfitSchool_room", 1);
        world.Boot();
        world.Frames(1);
        figure = world.GetEngine().FindComponent<PlayerFigure>();
        ASSERT_NE(figure, nullptr);
    }
    // The name must be that of a child of the figure, as the result is dereferenced unchecked.
    engine::Object& Part(std::string_view name) { return *figure->GetObject().FindChild(name); }
    std::string SpriteOf(std::string_view name) {
        auto* image = Part(name).GetComponent<engine::Image>();
        return image->sprite ? image->sprite->name : "none";
    }
    // Names are joined in the order of WardrobeParts::youParts, so the expected strings depend on
    // that order as well as on which parts are active.
    std::string ActiveParts() {
        std::string out;
        for (std::string_view part : WardrobeParts::youParts) {
            if (Part(part).ActiveSelf()) {
                out += (out.empty() ? "" : ",") + std::string(part);
            }
        }
        return out;
    }

    TestWorld world;
    PlayerFigure* figure = nullptr;
};

} // namespace

TEST_F(PlayerFigureTest, AStoryFigureShowsTheWornChoicesOfItsDressStyleWithTheExpression) {
    Boot(R"("@PlayerFigure.expression": "sad", "@PlayerFigure.dressStyle": "school")");
    EXPECT_EQ(SpriteOf("Body"), "player/sad");
    EXPECT_EQ(ActiveParts(), "YouHairSchool,YouOutfitSchool,YouJacketSchool");
    EXPECT_EQ(SpriteOf("YouHairSchool"), "Textures/YouHairSchool/2_long_straight");
    EXPECT_EQ(SpriteOf("YouOutfitSchool"), "Textures/YouOutfitSchool/1_shirt_red_bow");
    EXPECT_EQ(SpriteOf("YouJacketSchool"), "Textures/YouJacketSchool/0_navy_blazer");

    // One call changes both expression and style: the three school parts must go off as the three
    // jersey parts come on.
    figure->Show("surprised", "jersey");
    EXPECT_EQ(SpriteOf("Body"), "player/surprised");
    EXPECT_EQ(ActiveParts(), "YouHairJersey,YouOutfitJersey,YouJacketJersey");
}

TEST_F(PlayerFigureTest, UnknownExpressionsAndStylesAreRefusedAndChangeNothing) {
    QuietLog quiet;
    Boot(R"("@PlayerFigure.expression": "blush", "@PlayerFigure.dressStyle": "home")");
    // Marked after Boot, so messages from starting up are not counted.
    const auto mark = engine::Log::LastSequence();
    figure->Show("angry", "beach");
    figure->SetExpression("../ui/panel");
    EXPECT_EQ(SpriteOf("Body"), "player/blush");
    EXPECT_EQ(ActiveParts(), "YouHairHome,YouOutfitHome,YouJacketHome");
    EXPECT_EQ(figure->dressStyle, "home");
    int errors = 0;
    for (const auto& line : engine::Log::Since(mark)) {
        errors += line.level == engine::LogLevel::Error;
    }
    // One error for each refused value: "angry" and "beach" from Show, and the path given to
    // SetExpression.
    EXPECT_EQ(errors, 3);
}

TEST_F(PlayerFigureTest, EveryChoiceOfAPartFillsExactlyItsRectangleOfTheFigure) {
    Boot(R"("@PlayerFigure.dressStyle": "casual")");
    for (std::string_view part : WardrobeParts::youParts) {
        SCOPED_TRACE(std::string(part));
        engine::Object& object = Part(part);
        // Parts of the other styles start inactive, so each part is switched on before its
        // rectangle is measured.
        object.SetActive(true);
        const engine::Rect rect = engine::Layout::WorldRect(object);
        const auto choices = engine::Resources::LoadAllSprites(WardrobeParts::ChoiceFolder(part));
        // Also keeps the loop below from passing on an empty folder, where it would compare
        // nothing.
        ASSERT_GE(choices.size(), 4u);
        for (const engine::Sprite* choice : choices) {
            // Compares pixels with canvas units directly, which holds only because Boot gives the
            // figure its full 300 by 460 size. Half a unit is allowed for rounding: a choice 120
            // wide fits a rectangle from 119.5 to 120.5.
            EXPECT_NEAR(choice->width, rect.width, 0.5) << choice->name;
            EXPECT_NEAR(choice->height, rect.height, 0.5) << choice->name;
        }
    }
    EXPECT_EQ(engine::Resources::FindSprite("player/neutral")->width, 300);
    EXPECT_EQ(engine::Resources::FindSprite("player/neutral")->height, 460);
}
