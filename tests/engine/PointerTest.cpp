// Layout rectangles and clicks: the topmost active, interactable button under the pointer.
#include "engine/ui/Pointer.h"

#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "support/Probe.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using testing_support::Probe;
using testing_support::TestWorld;

namespace {

// Two buttons on top of each other, and a dimming overlay that can cover the lower one.
const char* layered = R"({"objects": [
  {"name": "Canvas", "rect": {"stretch": true}, "children": [
    {"name": "Lower", "rect": {"anchor": [0.5, 0.5], "size": [200, 100]},
     "components": [{"type": "Probe", "label": "lower"}, {"type": "Image"},
                    {"type": "Button", "onClick": [{"target": "Canvas/Lower", "call": "Probe.Ping"}]}]},
    {"name": "Overlay", "active": false, "rect": {"stretch": true}, "components": [{"type": "Image", "color": "#00000080"}]},
    {"name": "Upper", "rect": {"anchor": [0.5, 0.5], "position": [0, 40], "size": [100, 40]},
     "components": [{"type": "Probe", "label": "upper"}, {"type": "Image"},
                    {"type": "Button", "onClick": [{"target": "Canvas/Upper", "call": "Probe.Ping"}]}]}
  ]}
]})";

} // namespace

// Mixes both anchor modes: x stretches between anchors 0 and 1, while y hangs from the single
// anchor 1, the top edge, since y grows upwards.
TEST(Layout, AnchorsSizeAndPivotPlaceARectangleInItsParent) {
    engine::RectTransform rect;
    rect.anchorMin = {0, 1};
    rect.anchorMax = {1, 1};
    rect.pivot = {0.5f, 1};
    // On a stretched axis the size is added to the anchored span: 720 - 40 = 680 wide, and the
    // centred pivot leaves 20 on either side.
    rect.size = {-40, 100};
    rect.position = {0, -20};
    const engine::Rect placed = engine::Layout::Place(engine::Layout::Canvas(), rect);
    EXPECT_FLOAT_EQ(placed.x, 20);
    EXPECT_FLOAT_EQ(placed.width, 680);
    // The pivot is the top edge, so the position puts the top at 1260 and the height of 100 puts y
    // at 1160.
    EXPECT_FLOAT_EQ(placed.y, 1280 - 20 - 100);
    EXPECT_FLOAT_EQ(placed.height, 100);
}

TEST(Pointer, AClickGoesToTheTopmostActiveInteractableButton) {
    TestWorld world;
    world.Scene("first", layered);
    auto& engine = world.Boot();
    world.Frames(1);
    Probe::Journal().clear();
    // Lower covers x 260 to 460 and y 590 to 690; Upper, moved up by 40, covers x 310 to 410 and y
    // 660 to 700.
    const engine::Vec2 overlap{360, 680}; // inside both buttons
    // Left of Upper's 310 and below its 660, yet inside Lower.
    const engine::Vec2 lowerOnly{290, 620};
    engine.QueueClick(overlap);
    world.Frames(1);
    EXPECT_EQ(Probe::Pings(), std::vector<std::string>{"Ping:upper"});

    engine.FindObject("Canvas/Upper")->GetComponent<engine::Button>()->interactable = false;
    Probe::Journal().clear();
    engine.QueueClick(overlap);
    world.Frames(1);
    EXPECT_TRUE(Probe::Pings().empty())
        << "a disabled button on top still takes the click, and does nothing";

    // The overlay sits between the two buttons in child order, so it covers Lower but not Upper.
    // It has an Image and no Button: the image alone stops the click.
    engine.FindObject("Canvas/Overlay")->SetActive(true);
    engine.QueueClick(lowerOnly);
    world.Frames(1);
    EXPECT_TRUE(Probe::Pings().empty()) << "the overlay blocks what lies under it";

    engine.FindObject("Canvas/Overlay")->SetActive(false);
    engine.QueueClick(lowerOnly);
    world.Frames(1);
    EXPECT_EQ(Probe::Pings(), std::vector<std::string>{"Ping:lower"});
    // The click that pinged Lower has also made it the current selection.
    EXPECT_EQ(engine::Selection::Current(), engine.FindObject("Canvas/Lower"));
}
