#include "game/episodes/OpenClueDialog.h"

#include "game/core/PrefKeys.h"
#include "game/episodes/EpisodeExtras.h"

namespace game {
namespace {

const auto registration = [] {
    return engine::Register<OpenClueDialog>("OpenClueDialog")
        .Base<Dialog>()
        .Field("scene_name", &OpenClueDialog::scene_name)
        .Field("clueText", &OpenClueDialog::clueText);
}();

} // namespace

void OpenClueDialog::Start() {
    Dialog::Start();
    scene_name = PrefKeys::CurrentSceneName();
    if (!clueText) {
        return;
    }
    if (auto answers = EpisodeExtras::LoadClueAnswers(scene_name)) {
        clueText->SetText(std::move(*answers));
    } else {
        // The authored text says there are none yet; its English is under the key.
        clueText->SetText(InPlayersLanguage({noAnswersKey, clueText->text}));
    }
}

} // namespace game
