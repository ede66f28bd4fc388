#include "game/shell/ButtonGotoScene.h"

#include "engine/Engine.h"

namespace game {
namespace {

const auto registration = [] {
    return engine::Register<ButtonGotoScene>("ButtonGotoScene")
        .Base<MyButton>()
        .Field("sceneIndex", &ButtonGotoScene::sceneIndex)
        .Method("OnButtonClick", &ButtonGotoScene::OnButtonClick);
}();

} // namespace

// An index outside the build list is refused by the engine with an error line.
void ButtonGotoScene::OnButtonClick() {
    engine::SceneManager::LoadScene(sceneIndex);
}

} // namespace game
