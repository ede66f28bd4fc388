/*
 * Gives the back key to one taker at a time: a shown dialog, then the open history, then the
 * question about leaving. The early returns keep a single press from doing two of these at once.
 */
#include "game/episodes/StoryBackKey.h"

#include "engine/Application.h"
#include "engine/Engine.h"
#include "game/episodes/StoryPanels.h"
#include "game/ui/DialogController.h"

namespace game {
namespace {

const auto registration = engine::Register<StoryBackKey>("StoryBackKey")
                              .Field("panels", &StoryBackKey::panels)
                              .Field("askToLeave", &StoryBackKey::askToLeave)
                              .Field("leaveScene", &StoryBackKey::leaveScene)
                              .Method("AskToLeave", &StoryBackKey::AskToLeave);

} // namespace

void StoryBackKey::Update() {
    if (!askToLeave || !engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
        return;
    }
    // Dialogs come after the story in tree order: one open now has not seen the key yet
    // and will close itself.
    if (DialogController::AnyDialogShown()) {
        return;
    }
    // Closing the history uses up the press; a further press is needed to reach the question.
    if (StoryPanels* p = panels.Get(); p && p->IsHistoryOpen()) {
        p->CloseHistory();
        return;
    }
    AskToLeave();
}

void StoryBackKey::AskToLeave() {
    DialogController* dialogs = DialogController::Require("StoryBackKey.AskToLeave");
    if (!dialogs) {
        return;
    }
    // The callback runs when the player answers, so it holds its own copy of the scene name and
    // does not depend on this component still existing.
    const std::string scene = leaveScene;
    dialogs->ShowYesNoDialog(
        InPlayersLanguage(leaveTitle), InPlayersLanguage(leaveQuestion),
        [scene] { engine::SceneManager::LoadScene(scene); }, nullptr,
        DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
}

} // namespace game
