/*
 * Loads backScene in the frame Escape goes down, without asking DialogController first as BackKey
 * does.
 */
#include "game/shell/ZevanGameManager.h"

#include "engine/Application.h"
#include "engine/Engine.h"

namespace game {
namespace {

const auto registration = engine::Register<ZevanGameManager>("ZevanGameManager");

} // namespace

void ZevanGameManager::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
        engine::SceneManager::LoadScene(backScene);
    }
}

} // namespace game
