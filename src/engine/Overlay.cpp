/*
 * Forwards to the engine's overlay layer: opening places an object under that layer and closing
 * destroys it. The queries go through TryGet and answer false when there is no engine.
 */
#include "engine/Overlay.h"

#include "engine/Application.h"
#include "engine/Engine.h"

namespace engine {

Object* Overlay::Open(std::string_view templateName) {
    Engine& engine = Engine::Get();
    return engine.Instantiate(templateName, engine.OverlayLayer());
}

Object* Overlay::OpenEmpty(std::string name) {
    Engine& engine = Engine::Get();
    Object* overlay = engine.CreateObject(std::move(name), engine.OverlayLayer());
    overlay->rect.anchorMin = {0, 0};
    overlay->rect.anchorMax = {1, 1};
    overlay->rect.size = {0, 0};
    return overlay;
}

void Overlay::Close(Object* overlay) {
    // Null and objects outside the overlays are ignored, so a stray pointer cannot destroy part of
    // the game scene.
    if (overlay && Contains(*overlay)) {
        Engine::Get().Destroy(overlay);
    }
}

bool Overlay::IsOpen() {
    const Engine* engine = Engine::TryGet();
    return engine && engine->IsOverlayOpen();
}

bool Overlay::KeyDown(KeyCode key, const Object& overlay) {
    const Engine* engine = Engine::TryGet();
    return engine && engine->OverlayKeyDownThisFrame(static_cast<int>(key), overlay);
}

bool Overlay::Contains(const Object& object) {
    const Engine* engine = Engine::TryGet();
    return engine && engine->IsInOverlay(object);
}

} // namespace engine
