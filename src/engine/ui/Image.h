#pragma once

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/Geometry.h"

namespace engine {

// A sprite drawn over the object's rectangle, tinted by `color` (white keeps it as drawn).
// Without a sprite it is a plain rectangle of `color`.
class Image : public Component {
public:
    const Sprite* sprite = nullptr;
    Color color{1, 1, 1, 1};
    bool raycastTarget = true; // blocks clicks to what lies under it
    bool preserveAspect = false;

    void SetSprite(const Sprite* value) { sprite = value; }
    std::string Describe() const override { return sprite ? sprite->name : "none"; }
};

} // namespace engine
