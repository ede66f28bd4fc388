/*
 * Turns anchors, pivots and scales into rectangles on the canvas. WorldRect walks up to the root
 * and then places each object inside its parent's result on the way back down, while WorldAlpha
 * multiplies opacity along the same chain. Nothing is cached, so each call reflects the current
 * transforms.
 */
#include "engine/ui/Layout.h"

#include "engine/Object.h"

namespace engine {

Rect Layout::Place(const Rect& parent, const RectTransform& rect, Vec2 parentScale) {
    // Anchors span a part of the parent; size adds to that span; position moves the pivot.
    const float minX = parent.x + parent.width * rect.anchorMin.x;
    const float maxX = parent.x + parent.width * rect.anchorMax.x;
    const float minY = parent.y + parent.height * rect.anchorMin.y;
    const float maxY = parent.y + parent.height * rect.anchorMax.y;
    // The anchor span comes from a parent rectangle that is already scaled, so only size and
    // position need parentScale.
    const float width = (maxX - minX) + rect.size.x * parentScale.x;
    const float height = (maxY - minY) + rect.size.y * parentScale.y;
    const float anchorX = minX + (maxX - minX) * rect.pivot.x;
    const float anchorY = minY + (maxY - minY) * rect.pivot.y;
    const float pivotX = anchorX + rect.position.x * parentScale.x;
    const float pivotY = anchorY + rect.position.y * parentScale.y;
    const float scaledWidth = width * rect.scale.x;
    const float scaledHeight = height * rect.scale.y;
    // Scaling keeps the pivot still. In a parent 720 wide, with anchors and pivot at 0.5 and width
    // 100, x is 360 - 50 = 310; at scale 0.5 it is 360 - 25 = 335.
    return Rect{pivotX - scaledWidth * rect.pivot.x, pivotY - scaledHeight * rect.pivot.y,
                scaledWidth, scaledHeight};
}

namespace {

void WorldOf(const Object& object, Rect& rect, Vec2& scale) {
    if (const Object* parent = object.Parent()) {
        WorldOf(*parent, rect, scale);
    } else {
        rect = Layout::Canvas();
        scale = {1, 1};
    }
    // Place applies the object's own scale itself, so `scale` must still be the parent's here and
    // takes in this object's only afterwards, for its children.
    rect = Layout::Place(rect, object.rect, scale);
    scale = {scale.x * object.rect.scale.x, scale.y * object.rect.scale.y};
}

} // namespace

Rect Layout::WorldRect(const Object& object) {
    Rect rect;
    Vec2 scale;
    WorldOf(object, rect, scale);
    return rect;
}

float Layout::WorldAlpha(const Object& object) {
    float alpha = 1;
    for (const Object* o = &object; o; o = o->Parent()) {
        alpha *= o->rect.alpha;
    }
    return alpha;
}

} // namespace engine
