#pragma once

#include "engine/Geometry.h"

namespace engine {

class Engine;
class Object;
class Button;

namespace ui {

// The topmost object under the point that takes pointer input (an image or text that is a
// raycast target, or a button), in draw order; null if none.
Object* HitTest(const Engine& engine, Vec2 point);
// The button that a click at the point would press, if any.
Button* ButtonAt(const Engine& engine, Vec2 point);
void DispatchPointerClick(Engine& engine, Vec2 point);

} // namespace ui
} // namespace engine
