#include "game/episodes/StoryBackKey.h"

#include "engine/Application.h"
#include "engine/Engine.h"
#include "game/episodes/StoryPanels.h"
#include "game/ui/DialogController.h"
#include "services/prefs/PlainPrefs.h"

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
    if (DialogController* dialogs = DialogController::instance.Get();
        dialogs && dialogs->IsDialogShowing()) {
        return;
    }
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
    const bool en = services::PlainPrefs::GetString("LangPref", "id") == "en";
    const std::string scene = leaveScene;
    dialogs->ShowYesNoDialog(
        en ? "Leave the story?" : "Keluar dari cerita?",
        en ? "Back to the episode map. You continue from your last checkpoint."
           : "Kembali ke peta episode. Kamu lanjut dari titik simpan terakhir.",
        [scene] { engine::SceneManager::LoadScene(scene); }, nullptr,
        DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
}

} // namespace game
