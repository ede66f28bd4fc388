/*
 * Clears the finished episode's saved position as soon as the screen starts, then reveals the
 * buttons through a delayed call by name, so the name given to Invoke and the one registered for
 * ShowButton have to stay the same.
 */
#include "game/episodes/GameSuccessManager.h"

#include "engine/Object.h"
#include "game/core/PrefKeys.h"
#include "services/prefs/PlainPrefs.h"
#include "services/story/StoryLibrary.h"

namespace game {
namespace {

const auto registration = engine::Register<GameSuccessManager>("GameSuccessManager")
                              .Field("btnPlayAgain", &GameSuccessManager::btnPlayAgain)
                              .Field("btnMainMenu", &GameSuccessManager::btnMainMenu)
                              .Field("btnNextEpisode", &GameSuccessManager::btnNextEpisode)
                              .Method("ShowButton", &GameSuccessManager::ShowButton);

} // namespace

void GameSuccessManager::Start() {
    ForgetFinishedEpisode();
    Invoke("ShowButton", revealSeconds);
}

void GameSuccessManager::ForgetFinishedEpisode() {
    using services::PlainPrefs;
    const int episode = services::story::StoryLibrary::EpisodeOf(PrefKeys::CurrentSceneName());
    // A negative index means the scene has no episode key to clear; the resume block below is
    // cleared in either case.
    if (episode >= 0) {
        PlainPrefs::SetString(PrefKeys::SkipIntroBlock(episode), "");
    }
    PlainPrefs::SetString(PrefKeys::CURR_BLOCK_NAME, "");
    PlainPrefs::Save();
}

// Any of the three buttons may be left unwired; the others still appear.
void GameSuccessManager::ShowButton() {
    if (btnPlayAgain) {
        btnPlayAgain->SetActive(true);
    }
    if (btnMainMenu) {
        btnMainMenu->SetActive(true);
    }
    if (btnNextEpisode) {
        btnNextEpisode->SetActive(true);
    }
}

} // namespace game
