/*
 * Places the three slots afresh from their remembered home rectangles at each arrangement, then
 * shifts or scales them by which slots are active. Because nothing is added to an earlier result,
 * Arrange can be called any number of times without the slots drifting.
 */
#include "game/episodes/StageLayout.h"

#include "engine/Engine.h"
#include "engine/Object.h"

namespace game {
namespace {

const auto registration = engine::Register<StageLayout>("StageLayout")
                              .Field("left", &StageLayout::left)
                              .Field("center", &StageLayout::center)
                              .Field("right", &StageLayout::right)
                              .Field("pairShift", &StageLayout::pairShift)
                              .Field("crowdScale", &StageLayout::crowdScale)
                              .Field("crowdSpread", &StageLayout::crowdSpread)
                              .Method("Arrange", &StageLayout::Arrange);

// An unwired slot counts as off stage.
bool OnStage(const engine::Object* slot) {
    return slot && slot->ActiveSelf();
}

} // namespace

void StageLayout::Awake() {
    KeepHomes();
}

// The template's places are the homes every arrangement starts from, taken once, before
// any arrangement has moved a slot.
void StageLayout::KeepHomes() {
    if (homesKept) {
        return;
    }
    homesKept = true;
    if (left) {
        leftHome = left->rect;
    }
    if (center) {
        centerHome = center->rect;
    }
    if (right) {
        rightHome = right->rect;
    }
}

void StageLayout::Arrange() {
    // Covers a call that comes before Awake; the homes must be read before the lines below write
    // to the slots.
    KeepHomes();
    engine::Object* l = left.Get();
    engine::Object* c = center.Get();
    engine::Object* r = right.Get();
    if (l) {
        l->rect = leftHome;
    }
    if (c) {
        c->rect = centerHome;
    }
    if (r) {
        r->rect = rightHome;
    }
    // Without the centre slot the side slots keep their homes, which were just restored.
    if (!OnStage(c)) {
        return;
    }
    const bool withLeft = OnStage(l);
    const bool withRight = OnStage(r);
    if (withLeft && withRight) {
        // With the default values a home scale of 1 becomes 0.85 and the side slots each move 50
        // outwards.
        c->rect.scale = {centerHome.scale.x * crowdScale, centerHome.scale.y * crowdScale};
        l->rect.position.x -= crowdSpread;
        r->rect.position.x += crowdSpread;
    } else if (withLeft) {
        c->rect.position.x += pairShift;
    } else if (withRight) {
        c->rect.position.x -= pairShift;
    }
}

} // namespace game
