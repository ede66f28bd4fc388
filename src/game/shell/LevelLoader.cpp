/*
 * Switches a loading panel to its waiting look in one call. Both references are optional: a panel
 * lacking the start control or the label still gets the other change.
 */
#include "game/shell/LevelLoader.h"

#include "engine/Object.h"

namespace game {
namespace {

const auto registration = engine::Register<LevelLoader>("LevelLoader")
                              .Field("playBtn", &LevelLoader::playBtn)
                              .Field("progressText", &LevelLoader::progressText)
                              .Method("LoadLevel", &LevelLoader::LoadLevel);

} // namespace

void LevelLoader::LoadLevel(int /*sceneIndex*/) {
    if (playBtn) {
        playBtn->SetActive(false);
    }
    if (progressText) {
        progressText->SetText(loadingText);
    }
}

} // namespace game
