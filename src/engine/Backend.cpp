/*
 * Lets a frame be shown once the engine has no pending starts, or while none has been recorded.
 */
#include "engine/Backend.h"

#include "engine/Engine.h"

namespace engine {

bool Backend::ShowsFrame(const Engine& engine) const {
    return !shownOnce || !engine.HasPendingStarts();
}

void Backend::RecordShown(const Engine& engine) {
    shownOnce = true;
    shownScene = engine.ActiveScene().name;
}

} // namespace engine
