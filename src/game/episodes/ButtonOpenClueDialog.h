#pragma once

#include "game/kit/MyButton.h"
#include "game/localization/CodeText.h"
#include "game/ui/DialogShow.h"
#include "game/ui/DialogType.h"

#include <string>

namespace game {

// Opens the clue answers of the episode being played. The first press in an episode buys them
// for the configured number of coins; later presses open the clue dialog at once. The episode
// is read from "currentSceneName" at every press.
class ButtonOpenClueDialog : public MyButton {
public:
    static constexpr CodeText openedMessage{"extras_clue_opened",
                                            "Berhasil membuka kunci jawaban episode."};

    DialogType dialogType = DialogType::OpenClue;
    DialogShow dialogShow = DialogShow::REPLACE_CURRENT;
    std::string scene_name;
    engine::Ref<engine::Button> buttonOpenClue;

    void Start() override;
    void OnButtonClick() override;
};

} // namespace game
