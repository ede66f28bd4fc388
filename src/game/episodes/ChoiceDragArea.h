#pragma once
// The story's menu takes drags: a menu taller than its room shows the choices that fit, and
// a finger on it brings in the others, by whole choices (a drag begun on a choice never
// chooses it).

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/DragHandler.h"

namespace game {

class StoryPanels;

class ChoiceDragArea : public engine::Component, public engine::DragHandler {
public:
    engine::Ref<StoryPanels> panels;

    void OnBeginDrag(engine::Vec2 canvasPoint) override;
    void OnDrag(engine::Vec2 canvasDelta) override;
    void OnEndDrag(engine::Vec2 canvasPoint) override;
};

} // namespace game
