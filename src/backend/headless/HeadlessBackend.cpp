/*
 * Passes a scripted click to the engine's click queue instead of acting on it here.
 */
#include "backend/headless/HeadlessBackend.h"

#include "engine/Engine.h"
#include "engine/ui/Button.h"

namespace backend {

void HeadlessBackend::InjectClick(engine::Engine& engine, engine::Button& button) {
    engine.QueueButtonClick(&button);
}

} // namespace backend
