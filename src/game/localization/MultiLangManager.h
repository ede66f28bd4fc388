#pragma once

#include "engine/Assets.h"
#include "engine/Component.h"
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
