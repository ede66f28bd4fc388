#pragma once
// One pointer's press, moves and release, as both backends report them, turned into a button
// press and click or into a drag. A press becomes a drag once it has moved `dragThreshold`
// canvas units from where it began and something under it takes drags; from then on the
// button it began on is no longer pressed, and letting go does not click it. A press that
// slides off its button and is let go elsewhere is no click either.

#include "engine/Geometry.h"
#include "engine/Handle.h"

namespace engine {

class Button;
class Component;
class Engine;

namespace ui {

enum class PointerPhase { Down, Move, Up };

class PointerTracker {
public:
    static constexpr float dragThreshold = 12;

    void Handle(Engine& engine, PointerPhase phase, Vec2 canvasPoint);
    void Down(Engine& engine, Vec2 point);
    void Move(Engine& engine, Vec2 point);
    void Up(Engine& engine, Vec2 point);
    // The pointer went away (focus lost): the press ends without a click, a drag ends where
    // it was.
    void Cancel(Engine& engine);

    bool IsDown() const { return down; }
    bool IsDragging() const { return dragging; }

private:
    void ReleaseButton();

    Ref<Button> pressed;
    Ref<Component> dragTarget;
    Vec2 downAt;
    Vec2 last;
    bool down = false;
    bool dragging = false;
};

} // namespace ui
} // namespace engine
