#pragma once

namespace engine {
class Object;
class Component;
} // namespace engine

namespace game {

// Where a tile sits on a map: the tile is a child of a row, which is a child of an episode
// group. The episode index is the group's place among its siblings, the sub-index the tile's
// place among its own, both counted from 0; a tile placed any other way counts as -1.
struct TilePosition {
    int world = -1;
    int subWorld = -1;

    static TilePosition Of(const engine::Object& tile);
};

// Sets the colour of a text label or an image to its own red, green and blue with `alpha`;
// any other component (or none) is left alone.
void SetGraphicAlpha(engine::Component* graphic, float alpha);

} // namespace game
