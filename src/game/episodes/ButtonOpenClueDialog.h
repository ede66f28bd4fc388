#pragma once

#include "engine/ui/Text.h"
#include "game/kit/MyButton.h"
#include "game/localization/CodeText.h"
#include "game/ui/DialogShow.h"
#include "game/ui/DialogType.h"

#include <string>

namespace game {

// Opens the clue answers of the episode being played. The first press in an episode asks
// whether to buy them for the configured number of coins (shown under the label until they
// are bought) and buys them on yes; later presses open the clue dialog at once. The episode is
// read from "currentSceneName" at every press.
class ButtonOpenClueDialog : public MyButton {
public:
    static constexpr CodeText openedMessage{"extras_clue_opened",
                                            "Berhasil membuka kunci jawaban episode."};
    static constexpr CodeText confirmTitle{"extras_clue_title", "Buka jawaban?"};
    static constexpr CodeText confirmQuestion{
        "extras_clue_question",
        "Pilihan yang menang di episode ini, seharga {0} koin. Buka sekarang?"};

    engine::Ref<engine::Text> priceText; // editor-set; empty once bought

    DialogType dialogType = DialogType::OpenClue;
    DialogShow dialogShow = DialogShow::REPLACE_CURRENT;
    std::string scene_name;
    engine::Ref<engine::Button> buttonOpenClue;

    void Start() override;
    void OnButtonClick() override;
    // The purchase and the clue dialog, as a confirmed press runs them.
    void OpenClue();

private:
    void ShowPrice();
};

} // namespace game
