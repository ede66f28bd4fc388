#ifdef KISAH_HAVE_SDL

#include "backend/sdl/Painter.h"

#include "support/TestWorld.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A nine-sliced panel and a plain icon over a backdrop, drawn by the software renderer into
// a surface of a window three quarters of the canvas, as on a desktop.
constexpr const char* scene = R"({"objects": [
  {"name": "Backdrop", "rect": {"stretch": true}, "components": [{"type": "Image", "color": "#FCE8E6"}]},
  {"name": "Panel", "rect": {"anchor": [0.5, 0.5], "size": [400, 300]}, "components": [
      {"type": "Image", "sprite": "ui/panel"}]},
  {"name": "Coin", "rect": {"anchor": [0.5, 0.2], "size": [120, 120]}, "components": [
      {"type": "Image", "sprite": "icons/coin"}]}
]})";

class PainterTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.UseShippedAssets();
        world.Scene("still", scene);
        world.Boot();
        world.Frames(1);
        target = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(target, nullptr);
        renderer = SDL_CreateSoftwareRenderer(target);
        ASSERT_NE(renderer, nullptr);
        painter = std::make_unique<backend::Painter>(renderer, fonts, true);
    }
    void TearDown() override {
        painter.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
    }
    std::vector<Uint32> Draw(float scale = 0.75f) {
        list.Build(world.GetEngine());
        painter->Draw(list, backend::Viewport{0, 0, scale});
        const auto* pixels = static_cast<const Uint32*>(target->pixels);
        return {pixels, pixels + target->w * target->h};
    }

    testing_support::TestWorld world;
    backend::FontLibrary fonts;
    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<backend::Painter> painter;
    backend::DrawList list;
};

TEST_F(PainterTest, AStillScreenKeepsScaledCopiesAndLetsThePicturesGoUntilANewSizeIsDrawn) {
    // The ordinary way: the second frame at a size makes the copies and draws with them.
    Draw();
    const std::vector<Uint32> fromCopies = Draw();
    painter = std::make_unique<backend::Painter>(renderer, fonts, true);

    Draw();
    ASSERT_GT(painter->PictureBytes(), 0u);
    painter->KeepOnlyLastFrame();
    EXPECT_EQ(painter->PictureBytes(), 0u) << "both are drawn scaled: only the copies stay";
    EXPECT_EQ(Draw(), fromCopies) << "the copies made on the still screen draw the same";
    EXPECT_EQ(painter->PictureBytes(), 0u);

    const std::vector<Uint32> smaller = Draw(0.5f);
    EXPECT_GT(painter->PictureBytes(), 0u) << "a new size decodes the pictures again";
    // The middle of the coin (at 0.5: the canvas's 360, 256 is 180, 128) is drawn.
    EXPECT_NE(smaller[128 * 540 + 180], smaller[0]);
}

} // namespace

#endif
