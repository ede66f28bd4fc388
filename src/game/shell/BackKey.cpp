/*
 * Answers the Escape key with one step at a time: a shown dialog keeps the key, then one open
 * panel is hidden, and only with neither does the screen ask to quit or load its back scene.
 */
#include "game/shell/BackKey.h"

#include "engine/Application.h"
#include "engine/Engine.h"
#include "game/ui/DialogController.h"

namespace game {
namespace {

const auto registration = engine::Register<BackKey>("BackKey")
                              .Field("backScene", &BackKey::backScene)
                              .Field("askToQuit", &BackKey::askToQuit)
                              .Field("panels", &BackKey::panels);

} // namespace

bool BackKey::HidePanelInFront() {
    for (auto it = panels.rbegin(); it != panels.rend(); ++it) {
        // ActiveInHierarchy also skips a panel that is switched on itself but sits under a hidden
        // parent.
        engine::Object* panel = it->Get();
        if (!panel || !panel->ActiveInHierarchy()) {
            continue;
        }
        panel->SetActive(false);
        return true;
    }
    return false;
}

void BackKey::Update() {
    // HidePanelInFront has a side effect, so it must stay last: short-circuiting keeps it from
    // hiding a panel without a key press or under a dialog.
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape) || DialogController::AnyDialogShown() ||
        HidePanelInFront()) {
        return;
    }
    if (askToQuit) {
        if (DialogController* dialogs = DialogController::instance.Get()) {
            dialogs->ShowDialog(DialogType::QuitGame, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
        }
    } else if (!backScene.empty()) {
        engine::SceneManager::LoadScene(backScene);
    }
}

} // namespace game
