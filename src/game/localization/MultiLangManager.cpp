/*
 * Puts the saved language's sprites and labels on the main menu and on the episode map, with one
 * switcher component for each. Awake claims the static instance of its kind and Start dresses the
 * screen once. Neither switcher subscribes to language changes, so after a change its refresh
 * method has to be called again. References left unset in content are skipped.
 */
#include "game/localization/MultiLangManager.h"

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/ProcessState.h"
#include "game/localization/Language.h"
#include "game/localization/LocalizationManager.h"

namespace game {

engine::Ref<MultiLangManager> MultiLangManager::instance;
engine::Ref<MultiLangSelectEpisode> MultiLangSelectEpisode::instance;
engine::Signal<MultiLangManager> MultiLangManager::onRedressed;

// Listeners belong to one run of the game; a restart in the same process starts with none.
const bool MultiLangManager::listenersReset =
    engine::ProcessState::OnReset([] { onRedressed.Clear(); });

namespace {

const auto menuRegistration =
    engine::Register<MultiLangManager>("MultiLangManager")
        .Field("imageTitleMainMenu", &MultiLangManager::imageTitleMainMenu)
        .Field("spriteTitleMainMenuID", &MultiLangManager::spriteTitleMainMenuID)
        .Field("spriteTitleMainMenuEN", &MultiLangManager::spriteTitleMainMenuEN)
        .Field("textStartButton", &MultiLangManager::textStartButton)
        .Field("imageBtnLangSetting", &MultiLangManager::imageBtnLangSetting)
        .Field("spriteBtnLangSetID", &MultiLangManager::spriteBtnLangSetID)
        .Field("spriteBtnLangSetEN", &MultiLangManager::spriteBtnLangSetEN)
        .Field("textChooseLanguage", &MultiLangManager::textChooseLanguage)
        .Method("refreshMainMenu", &MultiLangManager::refreshMainMenu);

const auto mapRegistration =
    engine::Register<MultiLangSelectEpisode>("MultiLangSelectEpisode")
        .Field("imagePlay", &MultiLangSelectEpisode::imagePlay)
        .Field("spritePlayID", &MultiLangSelectEpisode::spritePlayID)
        .Field("spritePlayEN", &MultiLangSelectEpisode::spritePlayEN)
        .Field("textStartLabel", &MultiLangSelectEpisode::textStartLabel)
        .Method("refreshSelectEpisode", &MultiLangSelectEpisode::refreshSelectEpisode);

// The static references outlive a run of the game, so they are emptied on a reset; the first
// switcher to wake in the next run can then claim its place.
const bool resetRegistered = engine::ProcessState::OnReset([] {
    MultiLangManager::instance.Reset();
    MultiLangSelectEpisode::instance.Reset();
});

// A second live switcher of a kind removes its own object; the first stays in use.
template <class T> bool BecomeInstance(T& self) {
    if (T::instance && T::instance.Get() != &self) {
        engine::Destroy(&self.GetObject());
        return false;
    }
    T::instance = &self;
    return true;
}

void SetSprite(const engine::Ref<engine::Image>& image, const engine::Sprite* sprite) {
    if (image) {
        image->sprite = sprite;
    }
}

void SetLabel(const engine::Ref<engine::Text>& label, const char* text) {
    if (label) {
        label->SetText(text);
    }
}

} // namespace

void MultiLangManager::Awake() {
    BecomeInstance(*this);
}

void MultiLangManager::Start() {
    // A duplicate that Awake has marked for destruction must not dress the menu if its Start still
    // runs.
    if (instance.Get() == this) {
        refreshMainMenu();
    }
}

// Reads the preference at each call, so the new language must be saved before calling. With "en"
// saved the start button reads "START BRO"; with "id" or any other value it reads "MULAI BRO".
void MultiLangManager::refreshMainMenu() {
    onRedressed.Raise();
    const bool english = Language::IsEnglish();
    SetSprite(imageTitleMainMenu, english ? spriteTitleMainMenuEN : spriteTitleMainMenuID);
    SetLabel(textStartButton, english ? startLabelEn : startLabelId);
    SetSprite(imageBtnLangSetting, english ? spriteBtnLangSetEN : spriteBtnLangSetID);
    SetLabel(textChooseLanguage, english ? chooseLanguageEn : chooseLanguageId);
}

void MultiLangSelectEpisode::Awake() {
    BecomeInstance(*this);
}

void MultiLangSelectEpisode::Start() {
    if (instance.Get() == this) {
        refreshSelectEpisode();
    }
}

void MultiLangSelectEpisode::refreshSelectEpisode() {
    const bool english = Language::IsEnglish();
    SetSprite(imagePlay, english ? spritePlayEN : spritePlayID);
    // Shares the main menu's label constants, so the start wording stays the same on both screens.
    SetLabel(textStartLabel,
             english ? MultiLangManager::startLabelEn : MultiLangManager::startLabelId);
}

} // namespace game
