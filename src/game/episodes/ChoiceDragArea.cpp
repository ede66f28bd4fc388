/*
 * Passes drags on to the linked StoryPanels: a begin starts the choice drag and each move hands
 * over only its vertical part; without linked panels, drags do nothing.
 */
#include "game/episodes/ChoiceDragArea.h"

#include "game/episodes/StoryPanels.h"

namespace game {
namespace {

const auto registration =
    engine::Register<ChoiceDragArea>("ChoiceDragArea").Field("panels", &ChoiceDragArea::panels);

} // namespace

void ChoiceDragArea::OnBeginDrag(engine::Vec2) {
    if (StoryPanels* p = panels.Get()) {
        p->BeginChoiceDrag();
    }
}

void ChoiceDragArea::OnDrag(engine::Vec2 canvasDelta) {
    if (StoryPanels* p = panels.Get()) {
        p->DragChoices(canvasDelta.y);
    }
}

void ChoiceDragArea::OnEndDrag(engine::Vec2) {}

} // namespace game
