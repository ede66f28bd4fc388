/*
 * Loads `backScene` when Escape goes down, unless a dialog on the controller's stack is active in
 * the hierarchy.
 */
#include "game/episodes/MapBackKey.h"

#include "engine/Application.h"
#include "engine/Engine.h"
#include "game/ui/DialogController.h"

namespace game {
namespace {

const auto registration =
    engine::Register<MapBackKey>("MapBackKey").Field("backScene", &MapBackKey::backScene);

bool DialogOpen() {
    DialogController* dialogs = DialogController::instance.Get();
    if (!dialogs) {
        return false;
    }
    // Being on the stack is not enough: only an entry active in the hierarchy keeps the key from
    // the map.
    for (Dialog* dialog : dialogs->Stack()) {
        if (dialog->GetObject().ActiveInHierarchy()) {
            return true;
        }
    }
    return false;
}

} // namespace

void MapBackKey::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape) && !DialogOpen()) {
        engine::SceneManager::LoadScene(backScene);
    }
}

} // namespace game
