#pragma once

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/Signal.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// Dresses the main menu in the saved language: the title art, the start button's label, the
// language button's art and the "choose a language" label.
class MultiLangManager : public engine::Component {
public:
    static constexpr const char* startLabelId = "MULAI BRO";
    static constexpr const char* startLabelEn = "START BRO";
    static constexpr const char* chooseLanguageId = "Pilih Bahasa";
    static constexpr const char* chooseLanguageEn = "Choose Language";

    static engine::Ref<MultiLangManager> instance;
    // Raised first whenever the main menu is dressed in the language again, so what sits
    // beside it (the status lines of the level scores) redraws in the same language.
    static engine::Signal<MultiLangManager> onRedressed;

    engine::Ref<engine::Image> imageTitleMainMenu;
    const engine::Sprite* spriteTitleMainMenuID = nullptr;
    const engine::Sprite* spriteTitleMainMenuEN = nullptr;
    engine::Ref<engine::Text> textStartButton;
    engine::Ref<engine::Image> imageBtnLangSetting;
    const engine::Sprite* spriteBtnLangSetID = nullptr;
    const engine::Sprite* spriteBtnLangSetEN = nullptr;
    engine::Ref<engine::Text> textChooseLanguage;

    void Awake() override;
    void Start() override;
    void refreshMainMenu();

private:
    static const bool listenersReset;
};

// Dresses the episode map's play control in the saved language.
class MultiLangSelectEpisode : public engine::Component {
public:
    static engine::Ref<MultiLangSelectEpisode> instance;

    engine::Ref<engine::Image> imagePlay;
    const engine::Sprite* spritePlayID = nullptr;
    const engine::Sprite* spritePlayEN = nullptr;
    engine::Ref<engine::Text> textStartLabel;

    void Awake() override;
    void Start() override;
    void refreshSelectEpisode();
};

} // namespace game
