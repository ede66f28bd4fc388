/*
 * Checks how the engine's tree of objects becomes the flat, ordered list that is drawn. The
 * fixture boots one small scene; a test changes its objects in place and calls Build, which
 * refills the same list, so anything needed from an earlier build has to be copied first.
 * Signature sums up the list in one number, compared to tell whether the picture has changed.
 * Button looks are also tested without a scene, through ApplyButtonLook. Without KISAH_HAVE_SDL
 * nothing here is compiled.
 */
#ifdef KISAH_HAVE_SDL

#include "backend/sdl/DrawList.h"

#include "engine/ParticleEffect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using backend::ButtonLook;
using backend::DrawItem;
using backend::DrawList;
using Kind = backend::DrawItem::Kind;

// A panel with a title, a button with a label, and a hidden toast, over a backdrop.
constexpr const char* menuScene = R"({"objects": [
  {"name": "Backdrop", "rect": {"stretch": true}, "components": [{"type": "Image", "color": "#FCE8E6"}]},
  {"name": "Panel", "rect": {"anchor": [0.5, 0.5], "size": [400, 300], "alpha": 0.5}, "components": [
      {"type": "Image", "sprite": "ui/panel"}],
   "children": [
      {"name": "Title", "rect": {"stretch": true}, "components": [{"type": "Text", "text": "Halo", "fontSize": 40}]},
      {"name": "Ok", "rect": {"anchor": [0.5, 1], "size": [200, 80]}, "components": [
          {"type": "Image", "sprite": "ui/button"}, {"type": "Button"}]}]},
  {"name": "Toast", "active": false, "components": [{"type": "Text", "text": "hidden"}]},
  {"name": "Sparks", "rect": {"size": [100, 100]}, "components": [{"type": "ParticleEffect", "duration": 1}]}
]})";

class DrawListTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.UseShippedAssets();
        world.Scene("menu", menuScene);
        world.Boot();
        world.Frames(1);
    }
    const DrawList& Build() {
        list.Build(world.GetEngine());
        return list;
    }
    // The path must name an object in the scene, since the result is dereferenced without a check.
    engine::Object& Find(const char* path) { return *world.GetEngine().FindObject(path); }

    testing_support::TestWorld world;
    DrawList list;
};

TEST_F(DrawListTest, ItemsFollowTheTreeAndSkipInactiveObjects) {
    const auto& items = Build().Items();
    // Backdrop, panel, title and button, in tree order; the other tests rely on these positions.
    // The inactive toast and the sparks, which are not playing, add nothing, and neither does the
    // Button component beside its image.
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].kind, Kind::Fill);
    EXPECT_EQ(items[1].kind, Kind::Sprite);
    EXPECT_EQ(items[1].sprite->name, "ui/panel");
    EXPECT_EQ(items[2].kind, Kind::Label);
    EXPECT_EQ(*items[2].text, "Halo");
    EXPECT_EQ(items[3].sprite->name, "ui/button");
    // Laid out on the canvas: the panel in the middle, its button on its bottom edge.
    EXPECT_FLOAT_EQ(items[1].rect.x, 160);
    EXPECT_FLOAT_EQ(items[1].rect.y, 490);
    // The panel ends at 490 + 300 = 790, and the button, 80 high and centred on that edge, starts
    // 40 above it.
    EXPECT_FLOAT_EQ(items[3].rect.y, 790 - 40);
}

TEST_F(DrawListTest, AlphaMultipliesDownTheTree) {
    Find("Panel/Title").rect.alpha = 0.5f;
    const auto& items = Build().Items();
    EXPECT_FLOAT_EQ(items[1].color.a, 0.5f);
    // The title's own 0.5 times the panel's 0.5.
    EXPECT_FLOAT_EQ(items[2].color.a, 0.25f);
    Find("Panel").rect.alpha = 0;
    // With the panel at 0 its title and button vanish too, leaving just the backdrop.
    EXPECT_EQ(Build().Items().size(), 1u); // invisible things are not drawn
}

TEST_F(DrawListTest, AButtonShowsWhenItIsPressedOrDisabled) {
    auto* button = Find("Panel/Ok").GetComponent<engine::Button>();
    button->pressed = true;
    // The look is chosen by sprite name, "ui/button" plus a suffix, and the Image component's own
    // sprite is left as it was.
    EXPECT_EQ(Build().Items()[3].sprite->name, "ui/button_pressed");
    button->pressed = false;
    button->interactable = false;
    EXPECT_EQ(Build().Items()[3].sprite->name, "ui/button_disabled");
    // A plain rectangle has no such sprites: it is darkened or greyed instead.
    auto* image = Find("Panel/Ok").GetComponent<engine::Image>();
    image->sprite = nullptr;
    image->color = {1, 0, 0, 1};
    // A copy, because the next Build refills the list that the item lives in.
    const DrawItem disabled = Build().Items()[3];
    EXPECT_EQ(disabled.kind, Kind::Fill);
    // Pure red has red and green a full 1 apart; once greyed, they may differ by 0.25 at most.
    EXPECT_NEAR(disabled.color.r, disabled.color.g, 0.25f); // mostly grey
    EXPECT_LT(disabled.color.a, 0.5f);                      // and faded (0.5 panel alpha x 0.6)
    button->interactable = true;
    button->pressed = true;
    // The red of 1 is darkened to 0.78, with no change of sprite involved.
    EXPECT_FLOAT_EQ(Build().Items()[3].color.r, 0.78f);
}

TEST(ButtonLook, ASpriteWithoutAVariantIsTinted) {
    engine::Sprite plain;
    plain.name = "ui/button_secondary";
    // A lookup that finds nothing, whatever the name, which forces the fallback: the sprite stays
    // the same and its white is tinted to 0.78.
    const auto none = [](std::string_view) -> const engine::Sprite* { return nullptr; };
    const auto pressed =
        backend::ApplyButtonLook(ButtonLook::Pressed, {&plain, {1, 1, 1, 1}}, none);
    EXPECT_EQ(pressed.sprite, &plain);
    EXPECT_FLOAT_EQ(pressed.color.g, 0.78f);
    const auto normal = backend::ApplyButtonLook(ButtonLook::Normal, {&plain, {1, 1, 1, 1}}, none);
    // The normal look needs no variant, so the missing sprites leave the colour alone.
    EXPECT_FLOAT_EQ(normal.color.g, 1);
}

TEST_F(DrawListTest, TheSignatureChangesExactlyWhenSomethingDrawnChanges) {
    const std::uint64_t first = Build().Signature();
    world.Frames(3);
    EXPECT_EQ(Build().Signature(), first) << "an idle screen must look unchanged";

    auto* title = Find("Panel/Title").GetComponent<engine::Text>();
    title->text = "Hai";
    const std::uint64_t renamed = Build().Signature();
    EXPECT_NE(renamed, first);
    title->text = "Halo";
    // Putting the old text back must give the old number again: the signature depends on what is
    // drawn now, not on what happened before.
    EXPECT_EQ(Build().Signature(), first);

    Find("Panel").rect.position.x = 1;
    EXPECT_NE(Build().Signature(), first);
    // Each change is undone before the next one, so a difference from `first` can come only from
    // the change being tested.
    Find("Panel").rect.position.x = 0;
    Find("Toast").SetActive(true);
    EXPECT_NE(Build().Signature(), first);
    Find("Toast").SetActive(false);
    Find("Panel/Ok").GetComponent<engine::Button>()->pressed = true;
    EXPECT_NE(Build().Signature(), first);
}

TEST_F(DrawListTest, APlayingParticleEffectIsDrawnAsSparklesThatMoveOnEachFrame) {
    auto* effect = Find("Sparks").GetComponent<engine::ParticleEffect>();
    effect->Play();
    // Playing alone is not enough: a frame has to pass before there is any progress to compare.
    world.Frames(1);
    const auto& items = Build().Items();
    // Sparks is the last object in the scene, so its item closes the list.
    ASSERT_EQ(items.back().kind, Kind::Sparkles);
    EXPECT_EQ(items.back().count, effect->count);
    // Copied as a number, since `items` refers to the list that the next Build refills; the
    // signature below is read before that Build for the same reason.
    const float progress = items.back().progress;
    EXPECT_GT(progress, 0);
    const std::uint64_t before = list.Signature();
    world.Frames(1);
    EXPECT_GT(Build().Items().back().progress, progress);
    EXPECT_NE(list.Signature(), before);
    // Seventy frames outlast the effect's duration of 1. The list then ends with the button again,
    // so back() still has an item to look at.
    world.Frames(70);
    EXPECT_NE(Build().Items().back().kind, Kind::Sparkles)
        << "the burst is over after its duration";
}

TEST_F(DrawListTest, SurvivingObjectsAreDrawnAfterTheScene) {
    engine::Object* overlay = world.GetEngine().CreateObject("Overlay");
    // An image without a sprite becomes a Fill, and with no faded parent above it the alpha stays
    // 0.5. That also tells it apart from the backdrop, the other Fill, which is opaque.
    overlay->AddComponent<engine::Image>()->color = {0, 0, 0, 0.5f};
    world.GetEngine().MarkSurvivor(overlay);
    const auto& items = Build().Items();
    EXPECT_EQ(items.back().kind, Kind::Fill);
    EXPECT_FLOAT_EQ(items.back().color.a, 0.5f);
}

} // namespace

#endif
