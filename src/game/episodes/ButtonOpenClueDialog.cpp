/*
 * Sells the current episode's clue answers and opens the clue dialog. A press reaches
 * OnButtonClick, which opens the dialog directly if the episode's stored flag is 1, refuses if
 * coins are short, and otherwise asks for confirmation with OpenClue as the yes action. OpenClue
 * repeats both checks, then debits, stores the flag and shows the dialog. The flag in the plain
 * store links these steps and also decides what ShowPrice writes.
 */
#include "game/episodes/ButtonOpenClueDialog.h"

#include "engine/Object.h"
#include "game/core/CurrencyController.h"
#include "game/core/PrefKeys.h"
#include "game/episodes/EpisodeExtras.h"
#include "game/ui/DialogController.h"
#include "services/prefs/PlainPrefs.h"
#include "services/prefs/PrefsStorage.h"

namespace game {
namespace {

using services::PlainPrefs;
using Self = ButtonOpenClueDialog;

const auto registration = [] {
    return engine::Register<ButtonOpenClueDialog>("ButtonOpenClueDialog")
        .Base<MyButton>()
        .Field("dialogType", &Self::dialogType)
        .Field("dialogShow", &Self::dialogShow)
        .Field("scene_name", &Self::scene_name)
        .Field("buttonOpenClue", &Self::buttonOpenClue)
        .Field("priceText", &Self::priceText)
        .Method("OnButtonClick", &Self::OnButtonClick)
        .Method("OpenClue", &Self::OpenClue);
}();

} // namespace

// Replaces the base start step: the control is kept in its own field.
void ButtonOpenClueDialog::Start() {
    scene_name = PrefKeys::CurrentSceneName();
    buttonOpenClue = GetObject().GetComponent<engine::Button>();
    if (buttonOpenClue) {
        buttonOpenClue->AddListener(this, [this] { OnButtonClick(); });
    }
    ShowPrice();
}

void ButtonOpenClueDialog::ShowPrice() {
    if (!priceText) {
        return;
    }
    const bool opened = PlainPrefs::GetInt(PrefKeys::ClueOpened(scene_name), 0) == 1;
    priceText->SetText(opened ? "" : EpisodeExtras::PriceTag());
}

void ButtonOpenClueDialog::OnButtonClick() {
    scene_name = PrefKeys::CurrentSceneName();
    if (PlainPrefs::GetInt(PrefKeys::ClueOpened(scene_name), 0) == 1) {
        OpenClue();
        return;
    }
    const int price = EpisodeExtras::Price();
    // Strictly less, so holding exactly the price is enough: with 10 coins and a price of 10 the
    // question is asked, with 9 the press is refused.
    if (CurrencyController::GetBalance(CurrencyController::COINS) < price) {
        EpisodeExtras::RefuseForShortage(price, "ButtonOpenClueDialog");
        return;
    }
    EpisodeExtras::Confirm(
        *this, confirmTitle, confirmQuestion, [this] { OpenClue(); }, "ButtonOpenClueDialog");
}

void ButtonOpenClueDialog::OpenClue() {
    scene_name = PrefKeys::CurrentSceneName();
    // Checked again because the yes comes later than the press, and the balance or the flag may
    // have changed since. An episode already opened skips the payment and goes straight to the
    // dialog.
    if (PlainPrefs::GetInt(PrefKeys::ClueOpened(scene_name), 0) != 1) {
        const int price = EpisodeExtras::Price();
        if (CurrencyController::GetBalance(CurrencyController::COINS) < price) {
            EpisodeExtras::RefuseForShortage(price, "ButtonOpenClueDialog");
            return;
        }
        {
            // Groups the debit and the flag, so that coins are not taken without the clue being
            // recorded. A refused debit returns before the flag is set.
            services::PrefsStorage::BatchScope batch;
            if (!CurrencyController::DebitBalance(CurrencyController::COINS, price)) {
                return;
            }
            PlainPrefs::SetInt(PrefKeys::ClueOpened(scene_name), 1);
            PlainPrefs::Save();
        }
        EpisodeExtras::ShowToast(InPlayersLanguage(openedMessage), "ButtonOpenClueDialog");
        // The flag is 1 by now, so this empties the price label.
        ShowPrice();
    }
    if (DialogController* dialogs = DialogController::Require("ButtonOpenClueDialog")) {
        dialogs->ShowDialog(dialogs->GetDialog(dialogType), dialogShow);
    }
}

} // namespace game
