/*
 * Ties the yes answer to ending the application.
 */
#include "game/ui/QuitGameDialog.h"

#include "engine/Application.h"

namespace game {
namespace {

const auto registration = [] {
    return engine::Register<QuitGameDialog>("QuitGameDialog")
        .Base<YesNoDialog>()
        .Method("Quit", &QuitGameDialog::Quit);
}();

} // namespace

void QuitGameDialog::Start() {
    YesNoDialog::Start();
    // Set after the base Start, so nothing done there can replace this callback.
    onYesClick = [this] { Quit(); };
}

void QuitGameDialog::Quit() {
    engine::Application::Quit();
}

} // namespace game
