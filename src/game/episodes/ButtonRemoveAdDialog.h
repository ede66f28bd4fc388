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
// The price shows under the label, and a press asks first: the purchase runs on yes.
class ButtonRemoveAdDialog : public engine::Component {
public:
    static constexpr CodeText removedMessage{"extras_ads_removed",
                                             "Iklan video berhasil dihilangkan pada episode ini."};
    // The English of the control's editor-set label ("Hapus iklan"), which Indonesian keeps
    // as authored. The code owns the label, as it empties it once the extra is bought.
    static constexpr std::string_view labelKey = "story_remove_ads";
    static constexpr CodeText confirmTitle{"extras_remove_ads_title", "Hapus iklan?"};
    static constexpr CodeText confirmQuestion{
        "extras_remove_ads_question", "Hilangkan iklan video di episode ini seharga {0} koin?"};

    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> priceText; // editor-set; emptied once bought, as the label is
    std::string scene_name;
    engine::Ref<engine::Text> removeAdText;
    engine::Ref<engine::Image> imageRemoveAd;
    const engine::Sprite* removeAdBoughtSprite = nullptr;
    DialogType dialogType = DialogType::OpenRemoveAds; // kept for content; nothing uses it
    DialogShow dialogShow = DialogShow::REPLACE_CURRENT;

    void Start() override;
    void OnButtonClick();
    // The purchase itself, as a confirmed press runs it.
    void RemoveAds();

private:
    void ShowBought();
};

} // namespace game
