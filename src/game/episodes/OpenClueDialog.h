#pragma once

#include "engine/ui/Text.h"
#include "game/localization/CodeText.h"
#include "game/ui/Dialog.h"

#include <string>

namespace game {

// The clue dialog: when it starts it shows the clue answers of the episode named in
// "currentSceneName". Without answers for it the label keeps the text the template gave it,
// in English the value of noAnswersKey.
class OpenClueDialog : public Dialog {
public:
    static constexpr std::string_view noAnswersKey = "clue_none_yet";

    std::string scene_name;
    engine::Ref<engine::Text> clueText;

    void Start() override;
};

} // namespace game
