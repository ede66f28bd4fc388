#pragma once

#include "engine/ui/Text.h"
#include "game/ui/Dialog.h"

#include <string>

namespace game {

// The clue dialog: when it starts it shows the clue answers of the episode named in
// "currentSceneName". Without answers for it the label keeps the text the template gave it.
class OpenClueDialog : public Dialog {
public:
    std::string scene_name;
    engine::Ref<engine::Text> clueText;

    void Start() override;
};

} // namespace game
