/*
 * Passes drags on the history list to StoryPanels, doing nothing while no panels are set.
 */
#include "game/episodes/HistoryDragArea.h"

#include "game/episodes/StoryPanels.h"

namespace game {
namespace {

const auto registration =
    engine::Register<HistoryDragArea>("HistoryDragArea").Field("panels", &HistoryDragArea::panels);

} // namespace

void HistoryDragArea::OnBeginDrag(engine::Vec2) {
    if (StoryPanels* p = panels.Get()) {
        p->BeginHistoryDrag();
    }
}

void HistoryDragArea::OnDrag(engine::Vec2 canvasDelta) {
    if (StoryPanels* p = panels.Get()) {
        // Only the vertical part of the movement scrolls the list.
        p->DragHistory(canvasDelta.y);
    }
}

void HistoryDragArea::OnEndDrag(engine::Vec2) {}

} // namespace game
