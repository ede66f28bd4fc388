#pragma once
// The story history's list takes drags: a finger on it scrolls the history as the arrows do,
// by whole entries. Its object needs a raycast-target image (a clear one will do) so that a
// press between the rows lands on it.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/DragHandler.h"

namespace game {

class StoryPanels;

class HistoryDragArea : public engine::Component, public engine::DragHandler {
public:
    engine::Ref<StoryPanels> panels;

    void OnBeginDrag(engine::Vec2 canvasPoint) override;
    void OnDrag(engine::Vec2 canvasDelta) override;
    void OnEndDrag(engine::Vec2 canvasPoint) override;
};

} // namespace game
