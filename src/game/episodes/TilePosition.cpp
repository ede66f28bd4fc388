/*
 * Derives a tile's episode and sub-index from the object tree alone, and changes the opacity of
 * labels and images. Both kinds of map tile call these helpers when they start or are redrawn.
 */
#include "game/episodes/TilePosition.h"

#include "engine/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {
namespace {

int SiblingIndex(const engine::Object& object) {
    const engine::Object* parent = object.Parent();
    if (!parent) {
        // A root: its place among the scene's roots is not a map position.
        return -1;
    }
    const auto& siblings = parent->Children();
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == &object) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace

TilePosition TilePosition::Of(const engine::Object& tile) {
    TilePosition position;
    // The third tile of a row in the second group gives subWorld 2 and world 1. The row's own
    // place is not counted, so first tiles of two rows in one group share both numbers.
    position.subWorld = SiblingIndex(tile);
    const engine::Object* row = tile.Parent();
    const engine::Object* group = row ? row->Parent() : nullptr;
    position.world = group ? SiblingIndex(*group) : -1;
    return position;
}

void SetGraphicAlpha(engine::Component* graphic, float alpha) {
    // A null graphic fails both casts and falls through unchanged.
    if (auto* text = dynamic_cast<engine::Text*>(graphic)) {
        text->color.a = alpha;
    } else if (auto* image = dynamic_cast<engine::Image*>(graphic)) {
        image->color.a = alpha;
    }
}

} // namespace game
