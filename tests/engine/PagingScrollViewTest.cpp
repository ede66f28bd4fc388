// The paging scroll view and the pointer tracker that feeds it drags: a press that moves
// becomes a drag and never a click, the strip follows and pages, and a still view rests.
#include "engine/ui/PagingScrollView.h"

#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PointerTracker.h"
#include "support/Probe.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using engine::PagingScrollView;
using engine::Vec2;
using engine::ui::PointerTracker;
using testing_support::Probe;
using testing_support::TestWorld;

namespace {

// Three pages of 720 units, one button in the middle of each, and three dots.
std::string Scene(bool scaleItems) {
    return std::string(R"({"objects": [
  {"name": "View", "rect": {"stretch": true},
   "components": [{"type": "Image", "color": "#FFFFFF00"},
                  {"type": "PagingScrollView", "content": "View/Strip", "indicator": "Dots",
                   "scaleItems": )") +
           (scaleItems ? "true" : "false") + R"(, "minItemScale": 0.8,
                   "dotColor": "#00000080", "activeDotColor": "#FF0000"}],
   "children": [
     {"name": "Strip", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5], "size": [2160, 0]},
      "children": [
        {"name": "P0", "rect": {"anchor": [0, 0.5], "position": [360, 0], "size": [300, 300]},
         "components": [{"type": "Probe", "label": "p0"}, {"type": "Image"},
                        {"type": "Button", "onClick": [{"target": "View/Strip/P0", "call": "Probe.Ping"}]}]},
        {"name": "P1", "rect": {"anchor": [0, 0.5], "position": [1080, 0], "size": [300, 300]},
         "components": [{"type": "Image"}]},
        {"name": "P2", "rect": {"anchor": [0, 0.5], "position": [1800, 0], "size": [300, 300]},
         "components": [{"type": "Image"}]}]}]},
  {"name": "Dots", "rect": {"anchor": [0.5, 0.95]}, "children": [
     {"name": "D0", "components": [{"type": "Image"}]},
     {"name": "D1", "components": [{"type": "Image"}]},
     {"name": "D2", "components": [{"type": "Image"}]}]}
]})";
}

class PagingScrollViewTest : public ::testing::Test {
protected:
    void Boot(bool scaleItems = false) {
        world.Scene("first", Scene(scaleItems));
        world.Boot();
        world.Frames(1);
        Probe::Journal().clear();
    }
    PagingScrollView& View() { return *world.GetEngine().FindComponent<PagingScrollView>(); }
    engine::Object& Find(const char* path) { return *world.GetEngine().FindObject(path); }
    float StripX() { return Find("View/Strip").rect.position.x; }
    int Pings() { return static_cast<int>(Probe::Pings().size()); }
    // Presses at `from`, moves by `by` in `steps` frames, then holds still for `hold` frames
    // and lets go.
    void Drag(Vec2 from, Vec2 by, int steps, int hold = 0) {
        auto& engine = world.GetEngine();
        pointer.Down(engine, from);
        world.Frames(1);
        for (int i = 1; i <= steps; ++i) {
            const float share = static_cast<float>(i) / steps;
            pointer.Move(engine, {from.x + by.x * share, from.y + by.y * share});
            world.Frames(1);
        }
        world.Frames(hold);
        pointer.Up(engine, {from.x + by.x, from.y + by.y});
        world.Frames(1);
    }

    TestWorld world;
    PointerTracker pointer;
    const Vec2 onButton{360, 640};
};

TEST_F(PagingScrollViewTest, ATapOnAButtonClicksButADragFromItDoesNot) {
    Boot();
    Drag(onButton, {5, 3}, 2); // under the threshold: still a tap
    EXPECT_EQ(Pings(), 1);
    EXPECT_EQ(View().currentPage, 0);

    Drag(onButton, {-300, 0}, 6);
    EXPECT_EQ(Pings(), 1) << "the drag began on the button and must not press it";
    EXPECT_FALSE(Find("View/Strip/P0").GetComponent<engine::Button>()->pressed);
    EXPECT_EQ(View().currentPage, 1) << "a brisk swipe turns one page";
    world.Seconds(1);
    EXPECT_FLOAT_EQ(StripX(), -720);
    EXPECT_FALSE(View().IsMoving()) << "a settled view does nothing per frame";

    // A press that slides off its button and is let go elsewhere is no click either, even
    // where nothing takes drags.
    View().JumpToPage(0);
    pointer.Down(world.GetEngine(), onButton);
    pointer.Up(world.GetEngine(), {700, 10});
    world.Frames(1);
    EXPECT_EQ(Pings(), 1);
}

TEST_F(PagingScrollViewTest, TheStripFollowsTheFingerAndResistsPastTheEnds) {
    Boot();
    auto& engine = world.GetEngine();
    pointer.Down(engine, onButton);
    pointer.Move(engine, {onButton.x - 100, onButton.y});
    world.Frames(1);
    EXPECT_FLOAT_EQ(StripX(), -100);
    EXPECT_TRUE(View().IsMoving());
    pointer.Move(engine, {onButton.x + 50, onButton.y}); // back past the first page
    world.Frames(1);
    EXPECT_NEAR(StripX(), 50.0f / 3.0f, 0.01f);
    world.Frames(20); // held still: the speed dies away, so the release is no fling
    pointer.Up(engine, {onButton.x + 50, onButton.y});
    world.Seconds(1);
    EXPECT_EQ(View().currentPage, 0);
    EXPECT_FLOAT_EQ(StripX(), 0);
}

TEST_F(PagingScrollViewTest, ASlowReleaseSnapsToTheNearestPage) {
    Boot();
    const std::pair<float, int> cases[] = {{-300, 0}, {-400, 1}, {-1000, 1}, {-1100, 2}};
    for (const auto& [distance, page] : cases) {
        View().JumpToPage(0);
        Drag(onButton, {distance, 0}, 30, 20);
        world.Seconds(1);
        EXPECT_EQ(View().currentPage, page) << "dragged " << distance;
        EXPECT_FLOAT_EQ(StripX(), -720.0f * static_cast<float>(page)) << "dragged " << distance;
    }
    // Past the last page a fling goes nowhere.
    Drag({360, 640}, {-300, 0}, 6);
    world.Seconds(1);
    EXPECT_EQ(View().currentPage, 2);
}

TEST_F(PagingScrollViewTest, DotsFollowThePageAndItemsShrinkAwayFromTheMiddle) {
    Boot(true);
    auto dot = [this](const char* path) { return Find(path).GetComponent<engine::Image>()->color; };
    EXPECT_EQ(dot("Dots/D0"), (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(dot("Dots/D1").a, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(Find("View/Strip/P0").rect.scale.x, 1);
    EXPECT_FLOAT_EQ(Find("View/Strip/P1").rect.scale.x, 0.8f);

    View().GoToPage(1);
    EXPECT_EQ(dot("Dots/D1"), (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(dot("Dots/D0").a, 128.0f / 255.0f);
    world.Seconds(1);
    EXPECT_FLOAT_EQ(Find("View/Strip/P1").rect.scale.x, 1);
    EXPECT_FLOAT_EQ(Find("View/Strip/P0").rect.scale.x, 0.8f);
    EXPECT_FLOAT_EQ(Find("View/Strip/P2").rect.scale.y, 0.8f);

    View().GoToPage(7); // held to the last page
    EXPECT_EQ(View().currentPage, 2);
}

} // namespace
