#pragma once
// Layout rectangles on the 720x1280 portrait canvas (y grows downwards).

#include "engine/Geometry.h"

namespace engine {

class Object;

class Layout {
public:
    static constexpr float canvasWidth = 720;
    static constexpr float canvasHeight = 1280;
    static Rect Canvas() { return {0, 0, canvasWidth, canvasHeight}; }

    // The child's rectangle inside its parent's, scale applied around the pivot.
    static Rect Place(const Rect& parent, const RectTransform& rect, Vec2 parentScale = {1, 1});
    // The object's rectangle on the canvas, from the whole parent chain.
    static Rect WorldRect(const Object& object);
    static float WorldAlpha(const Object& object);
};

} // namespace engine
