/*
 * Sells the removal of one episode's video ads and switches the control to its bought look. Start
 * reads the episode's flag and either calls ShowBought or fills in the label and price. A press
 * goes from OnButtonClick through a confirmation to RemoveAds, which debits the coins, stores the
 * flag and then calls ShowBought itself. The scene name read in Start is the one used for both
 * reading and writing the flag.
 */
#include "game/episodes/ButtonRemoveAdDialog.h"

#include "engine/Object.h"
#include "game/core/CurrencyController.h"
#include "game/core/PrefKeys.h"
#include "game/episodes/EpisodeExtras.h"
#include "services/prefs/PlainPrefs.h"
#include "services/prefs/PrefsStorage.h"

namespace game {
namespace {

using services::PlainPrefs;
using Self = ButtonRemoveAdDialog;

const auto registration = engine::Register<ButtonRemoveAdDialog>("ButtonRemoveAdDialog")
                              .Field("button", &Self::button)
                              .Field("scene_name", &Self::scene_name)
                              .Field("priceText", &Self::priceText)
                              .Field("removeAdText", &Self::removeAdText)
                              .Field("imageRemoveAd", &Self::imageRemoveAd)
                              .Field("removeAdBoughtSprite", &Self::removeAdBoughtSprite)
                              .Field("dialogType", &Self::dialogType)
                              .Field("dialogShow", &Self::dialogShow)
                              .Method("OnButtonClick", &Self::OnButtonClick)
                              .Method("RemoveAds", &Self::RemoveAds);

} // namespace

void ButtonRemoveAdDialog::Start() {
    scene_name = PrefKeys::CurrentSceneName();
    button = GetObject().GetComponent<engine::Button>();
    if (button) {
        button->AddListener(this, [this] { OnButtonClick(); });
    }
    if (PlainPrefs::GetInt(PrefKeys::AdsRemoved(scene_name), 0) == 1) {
        ShowBought();
        return;
    }
    // The label's authored text is passed in as the wording that goes with labelKey, so it has to
    // be read before anything overwrites it. ShowBought empties the label, and the bought path
    // above has already returned.
    if (removeAdText) {
        removeAdText->SetText(InPlayersLanguage({labelKey, removeAdText->text}));
    }
    if (priceText) {
        priceText->SetText(EpisodeExtras::PriceTag());
    }
}

void ButtonRemoveAdDialog::ShowBought() {
    if (imageRemoveAd) {
        imageRemoveAd->SetSprite(removeAdBoughtSprite);
    }
    // OnButtonClick does not read the stored flag, so the disabled button is what stops presses
    // once the extra is bought.
    if (button) {
        button->SetInteractable(false);
    }
    if (removeAdText) {
        removeAdText->SetText("");
    }
    if (priceText) {
        priceText->SetText("");
    }
}

void ButtonRemoveAdDialog::OnButtonClick() {
    const int price = EpisodeExtras::Price();
    if (CurrencyController::GetBalance(CurrencyController::COINS) < price) {
        EpisodeExtras::RefuseForShortage(price, "ButtonRemoveAdDialog");
        return;
    }
    EpisodeExtras::Confirm(
        *this, confirmTitle, confirmQuestion, [this] { RemoveAds(); }, "ButtonRemoveAdDialog");
}

void ButtonRemoveAdDialog::RemoveAds() {
    const int price = EpisodeExtras::Price();
    // The balance can change while the question is open, so it is compared again. Here a shortage
    // gets the toast and the shop, whereas a debit refused further down ends without a message.
    if (CurrencyController::GetBalance(CurrencyController::COINS) < price) {
        EpisodeExtras::RefuseForShortage(price, "ButtonRemoveAdDialog");
        return;
    }
    {
        // The coins and the flag they buy land in one transaction.
        services::PrefsStorage::BatchScope batch;
        if (!CurrencyController::DebitBalance(CurrencyController::COINS, price)) {
            return;
        }
        // Uses the scene name kept since Start, so the flag goes to the episode whose state the
        // control shows: for scene5 the key is "adsRemoved_scene5".
        PlainPrefs::SetInt(PrefKeys::AdsRemoved(scene_name), 1);
        PlainPrefs::Save();
    }
    ShowBought();
    EpisodeExtras::ShowToast(InPlayersLanguage(removedMessage), "ButtonRemoveAdDialog");
}

} // namespace game
