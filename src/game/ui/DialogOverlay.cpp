/*
 * Switches the dimming image by listening to the dialog controller and to scene loads. The scene
 * listener lives from enable to disable, the two dialog listeners from start to destruction, so
 * the latter stay connected while the overlay is disabled.
 */
#include "game/ui/DialogOverlay.h"

#include "engine/Engine.h"
#include "game/ui/DialogController.h"

namespace game {
namespace {

const auto registration =
    engine::Register<DialogOverlay>("DialogOverlay").Field("overlay", &DialogOverlay::overlay);

} // namespace

// Replaces an image set through the registered field with the one on this object.
void DialogOverlay::Awake() {
    overlay = GetObject().GetComponent<engine::Image>();
}

void DialogOverlay::OnEnable() {
    sceneLoaded = engine::SceneManager::SceneLoaded().Connect(
        this, [this](const engine::Scene&, engine::LoadSceneMode) { SetOverlay(false); });
}

void DialogOverlay::Start() {
    DialogController* controller = DialogController::Require("DialogOverlay");
    if (!controller) {
        return;
    }
    opened = controller->onDialogsOpened.Connect(this, [this] { SetOverlay(true); });
    closed = controller->onDialogsClosed.Connect(this, [this] { SetOverlay(false); });
    // A dialog shown before this start (by a component that started first) is dimmed too.
    SetOverlay(!controller->Stack().empty());
}

void DialogOverlay::OnDisable() {
    sceneLoaded.Disconnect();
}

void DialogOverlay::OnDestroy() {
    opened.Disconnect();
    closed.Disconnect();
}

void DialogOverlay::SetOverlay(bool on) {
    if (overlay) {
        overlay->SetEnabled(on);
    }
}

} // namespace game
