#pragma once

#include "engine/Geometry.h"

namespace engine {

// A component that follows a pointer drag implements this as well. A drag goes to the nearest
// handler at or above the object under the pointer where the press began. The calls arrive in
// a frame's input phase, in order: begin, any number of moves, end.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnBeginDrag(Vec2 canvasPoint) = 0;
    virtual void OnDrag(Vec2 canvasDelta) = 0;
    virtual void OnEndDrag(Vec2 canvasPoint) = 0;
};

} // namespace engine
