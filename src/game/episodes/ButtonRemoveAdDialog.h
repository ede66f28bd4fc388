#pragma once

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/localization/CodeText.h"
#include "game/ui/DialogShow.h"
#include "game/ui/DialogType.h"

#include <string>

namespace game {

// Removes video advertising from the episode being played, for the configured number of
// coins, once and for good. The episode is the one "currentSceneName" named when the control
// started; a control of an episode already bought shows the bought look and cannot be pressed.
class ButtonRemoveAdDialog : public engine::Component {
public:
    static constexpr CodeText removedMessage{"extras_ads_removed",
                                             "Iklan video berhasil dihilangkan pada episode ini."};
    // The English of the control's editor-set label ("Hapus iklan"), which Indonesian keeps
    // as authored. The code owns the label, as it empties it once the extra is bought.
    static constexpr std::string_view labelKey = "story_remove_ads";

    engine::Ref<engine::Button> button;
    std::string scene_name;
    engine::Ref<engine::Text> removeAdText;
    engine::Ref<engine::Image> imageRemoveAd;
    const engine::Sprite* removeAdBoughtSprite = nullptr;
    DialogType dialogType = DialogType::OpenRemoveAds; // kept for content; nothing uses it
    DialogShow dialogShow = DialogShow::REPLACE_CURRENT;

    void Start() override;
    void OnButtonClick();

private:
    void ShowBought();
};

} // namespace game
