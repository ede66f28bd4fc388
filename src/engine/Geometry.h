#pragma once

namespace engine {

struct Vec2 {
    float x = 0;
    float y = 0;
    friend bool operator==(Vec2, Vec2) = default;
};

struct Rect {
    float x = 0; // left, in canvas units (y grows downwards)
    float y = 0; // top
    float width = 0;
    float height = 0;
    bool Contains(Vec2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    Vec2 Center() const { return {x + width / 2, y + height / 2}; }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(Color, Color) = default;
};

// Layout of an object inside its parent's rectangle (the canvas for root objects): anchors
// are fractions of the parent, `position` offsets the pivot from the anchor point, `size` is
// added to the anchored span. Scale and alpha multiply down the tree.
struct RectTransform {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position{0, 0};
    Vec2 size{100, 100};
    Vec2 scale{1, 1};
    float alpha = 1;
};

} // namespace engine
