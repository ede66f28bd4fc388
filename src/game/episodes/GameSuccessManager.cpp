/*
 * Delays the success screen's buttons through a timer that Start sets and ShowButton answers.
 */
#include "game/episodes/GameSuccessManager.h"

#include "engine/Object.h"

namespace game {
namespace {

const auto registration = engine::Register<GameSuccessManager>("GameSuccessManager")
                              .Field("btnPlayAgain", &GameSuccessManager::btnPlayAgain)
                              .Field("btnMainMenu", &GameSuccessManager::btnMainMenu)
                              .Method("ShowButton", &GameSuccessManager::ShowButton);

} // namespace

void GameSuccessManager::Start() {
    // The string has to match the method name registered above.
    Invoke("ShowButton", revealSeconds);
}

void GameSuccessManager::ShowButton() {
    // The buttons are tested separately, so a missing one does not hold back the other.
    if (btnPlayAgain) {
        btnPlayAgain->SetActive(true);
    }
    if (btnMainMenu) {
        btnMainMenu->SetActive(true);
    }
}

} // namespace game
