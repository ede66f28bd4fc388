/*
 * Holds the steps that both episode purchase buttons share, plus the loading of clue texts. A
 * button compares the balance with Price, then calls either RefuseForShortage or Confirm, and
 * Confirm runs the button's own purchase on yes. Nothing here touches the balance or the stored
 * flags; that stays with the buttons.
 */
#include "game/episodes/EpisodeExtras.h"

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/Log.h"
#include "game/audio/SoundCues.h"
#include "game/core/ConfigController.h"
#include "game/kit/Toast.h"
#include "game/ui/DialogController.h"

namespace game {

// Read from the configuration at each call. With no live ConfigController the price is 0, so a
// balance of 0 already passes the buttons' shortage checks.
int EpisodeExtras::Price() {
    return ConfigController::Config().removeEpisodeAdCost;
}

std::string EpisodeExtras::ShortageMessage(int price) {
    return InPlayersLanguage(shortage, std::to_string(price));
}

void EpisodeExtras::ShowToast(const std::string& text, std::string_view caller) {
    if (Toast* toast = Toast::Require(caller)) {
        toast->ShowMessage(text, toastSeconds);
    }
}

void EpisodeExtras::RefuseForShortage(int price, std::string_view caller) {
    ShowToast(ShortageMessage(price), caller);
    SoundCues::PlayRefusal();
    // The toast and the dialogs are looked up separately, so a missing toast does not keep the
    // shop from opening.
    if (DialogController* dialogs = DialogController::Require(caller)) {
        dialogs->ShowDialog(dialogs->GetDialog(DialogType::Shop), DialogShow::REPLACE_CURRENT);
    }
}

std::string EpisodeExtras::PriceTag() {
    return InPlayersLanguage(priceTag, std::to_string(Price()));
}

void EpisodeExtras::Confirm(const engine::Component& owner, const CodeText& title,
                            const CodeText& question, std::function<void()> buy,
                            std::string_view caller) {
    DialogController* dialogs = DialogController::Require(caller);
    if (!dialogs) {
        return;
    }
    // The dialog may outlive the story scene's control (the player leaves meanwhile).
    const engine::Ref<const engine::Component> alive(&owner);
    dialogs->ShowYesNoDialog(
        InPlayersLanguage(title), InPlayersLanguage(question, std::to_string(Price())),
        [alive, buy = std::move(buy)] {
            // The buttons' buy callbacks capture a raw this, so they may run only while the handle
            // still finds the component.
            if (alive.Get()) {
                buy();
            }
        },
        nullptr, DialogShow::REPLACE_CURRENT);
}

bool EpisodeExtras::IsPlainSceneName(std::string_view name) {
    // A name of 64 characters passes and one of 65 is refused, as is an empty name, which would
    // leave just the folder as the path.
    if (name.empty() || name.size() > 64) {
        return false;
    }
    for (const char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!plain) {
            return false;
        }
    }
    return true;
}

std::optional<std::string> EpisodeExtras::LoadClueAnswers(std::string_view sceneName) {
    if (!IsPlainSceneName(sceneName)) {
        engine::Log::Error("OpenClueDialog: \"" + std::string(sceneName) +
                           "\" is not a scene name; no clue answers are read for it");
        return std::nullopt;
    }
    // The folder constant already ends in a slash, so "scene5" becomes "ClueAnswers/scene5".
    std::string path(clueFolder);
    path.append(sceneName);
    auto text = engine::Resources::LoadText(path);
    if (!text) {
        engine::Log::Warning("OpenClueDialog: there are no clue answers at " + path);
    }
    return text;
}

} // namespace game
