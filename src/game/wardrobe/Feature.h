#pragma once
// One dressable part of the character: its name, the choice it shows and the sprites it can
// show. The choices are every sprite under "Textures/<part>" in the resource store's name
// order, which is also the numbering saved indices refer to.

#include "engine/Assets.h"
#include "engine/Handle.h"
#include "engine/ui/Image.h"

#include <string>
#include <vector>

namespace game {

struct Feature {
    std::string ID;    // the part name
    int currIndex = 0; // the choice shown, from 0
    std::vector<const engine::Sprite*> choices;
    engine::Ref<engine::Image> renderer; // the image of the child object named ID; may be absent

    Feature() = default;
    // Stores both and refreshes, which shows choice 0.
    Feature(std::string partName, engine::Image* image);

    // Reloads the choices, wraps currIndex into range (below 0 becomes the last choice, at or
    // past the end becomes 0, in that order) and shows it. Without choices or without a
    // renderer nothing changes and nothing is shown: an error line says which is missing.
    void UpdateFeature();
    // Whether the part has a renderer and at least one choice to show on it.
    bool CanShow() const { return renderer && !choices.empty(); }
    // The sprite of the shown choice, or null when the part has none to show.
    const engine::Sprite* ShownSprite() const;

private:
    bool reported = false; // the missing folder or renderer was logged already
};

} // namespace game
