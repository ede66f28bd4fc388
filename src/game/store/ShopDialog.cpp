/*
 * Fills the shop's amount labels, hands purchases to the purchase component and trades diamonds
 * for coins. Start looks up the purchaser, connects to its onItemPurchased signal and then writes
 * the labels. A buy method only starts a purchase; its completion comes back through that signal
 * and ends in a toast. The exchange in OnChangeCoin works on the CurrencyController balances alone
 * and buys no product. The diamond shop runs the same code with its own product list and amount
 * text, plus its own buy method.
 */
#include "game/store/ShopDialog.h"

#include "engine/Log.h"
#include "game/core/CurrencyController.h"
#include "game/kit/Toast.h"
#include "game/store/Purchaser.h"
#include "game/ui/DialogController.h"
#include "services/prefs/PrefsStorage.h"

#include <string>

namespace game {
namespace {

const auto registration =
    engine::Register<ShopDiamondDialog>("ShopDiamondDialog")
        .Base<ShopDialog>()
        .Method("OnBuyDiamondProduct", &ShopDiamondDialog::OnBuyDiamondProduct);

Purchaser* RequirePurchaser(std::string_view caller) {
    return Purchaser::Require(caller);
}

void ShowToast(const std::string& text, std::string_view caller) {
    if (auto* toast = Toast::Require(caller)) {
        toast->ShowMessage(text, 2);
    }
}

} // namespace

namespace {

const auto registrationOfShopDialog = engine::Register<ShopDialog>("ShopDialog")
                                          .Base<Dialog>()
                                          .Field("hintTexts", &ShopDialog::hintTexts)
                                          .Field("priceTexts", &ShopDialog::priceTexts)
                                          .Method("OnBuyProduct", &ShopDialog::OnBuyProduct)
                                          .Method("OnChangeCoin", &ShopDialog::OnChangeCoin)
                                          .Method("OpenShopDiamond", &ShopDialog::OpenShopDiamond)
                                          .Method("OpenShopCoin", &ShopDialog::OpenShopCoin);

} // namespace

void ShopDialog::Start() {
    Dialog::Start();
    Purchaser* purchaser = RequirePurchaser("ShopDialog.Start");
    // Without a purchaser the dialog still opens, but its labels keep the text from content and
    // completed purchases are not announced.
    if (!purchaser) {
        return;
    }
    // Tied to this dialog: the connection ends when it is destroyed.
    itemPurchased = purchaser->onItemPurchased.Connect(
        this, [this](const IAPItem& item, int index) { OnItemPurchased(item, index); });
    WriteHints(*purchaser);
}

// Pairs labels with products by position. With three labels and two products, labels 0 and 1 are
// filled and label 2 is logged and left alone; products beyond the last label are passed over
// silently. The virtual HintProducts and Amount decide whether coins or diamonds are described.
void ShopDialog::WriteHints(const Purchaser& purchaser) {
    const auto& products = HintProducts(purchaser);
    const std::string amount = InPlayersLanguage(Amount());
    for (std::size_t i = 0; i < hintTexts.size(); ++i) {
        engine::Text* label = hintTexts[i].Get();
        if (i >= products.size()) {
            engine::Log::Error(std::string(DialogTypeName(dialogType)) + ": hint label " +
                               std::to_string(i) + " has no product (there are " +
                               std::to_string(products.size()) + "); it is left as it is");
            continue;
        }
        if (label) {
            label->text = FillIn(amount, std::to_string(products[i].value));
        }
    }
}

const std::vector<IAPItem>& ShopDialog::HintProducts(const Purchaser& purchaser) const {
    return purchaser.iapItems;
}

const std::vector<IAPItem>& ShopDiamondDialog::HintProducts(const Purchaser& purchaser) const {
    return purchaser.iapDiamondItems;
}

void ShopDialog::OnBuyProduct(int index) {
    if (Purchaser* purchaser = RequirePurchaser("ShopDialog.OnBuyProduct")) {
        purchaser->BuyProduct(index);
    }
}

void ShopDiamondDialog::OnBuyDiamondProduct(int index) {
    if (Purchaser* purchaser = RequirePurchaser("ShopDiamondDialog.OnBuyDiamondProduct")) {
        purchaser->BuyDiamondProduct(index);
    }
}

void ShopDialog::OnChangeCoin(int index) {
    Purchaser* purchaser = RequirePurchaser("ShopDialog.OnChangeCoin");
    if (!purchaser) {
        return;
    }
    // The sign is tested before the cast, which would turn -1 into a huge unsigned number.
    if (index < 0 || static_cast<std::size_t>(index) >= purchaser->changeDiamonds.size()) {
        engine::Log::Error("ShopDialog.OnChangeCoin: index " + std::to_string(index) +
                           " is outside the " + std::to_string(purchaser->changeDiamonds.size()) +
                           " exchange offers; nothing changed");
        return;
    }
    const ChangeDiamondItem offer = purchaser->changeDiamonds[static_cast<std::size_t>(index)];
    // Holding exactly the price is enough: for an offer of 10 diamonds a balance of 10 goes on,
    // while 9 ends here with the toast.
    if (CurrencyController::GetBalance(CurrencyController::DIAMONDS) < offer.DiamondValue) {
        ShowToast(InPlayersLanguage(tooFewDiamonds), "ShopDialog.OnChangeCoin");
        return;
    }
    // The diamonds paid and the coins bought land in one save.
    services::PrefsStorage::BatchScope oneSave;
    // The coins depend on the debit reporting success, so a refused debit credits nothing. oneSave
    // has to stay in scope across both calls.
    if (CurrencyController::DebitBalance(CurrencyController::DIAMONDS, offer.DiamondValue)) {
        CurrencyController::CreditBalance(CurrencyController::COINS, offer.coinValue);
    }
}

// ShowDialog creates the diamond shop before it closes the current dialog, so if the creation
// fails this shop stays open.
void ShopDialog::OpenShopDiamond() {
    if (auto* dialogs = DialogController::Require("ShopDialog.OpenShopDiamond")) {
        dialogs->ShowDialog(DialogType::ShopDiamond, DialogShow::REPLACE_CURRENT);
    }
}

void ShopDialog::OpenShopCoin() {
    if (auto* dialogs = DialogController::Require("ShopDialog.OpenShopCoin")) {
        dialogs->ShowDialog(DialogType::Shop, DialogShow::REPLACE_CURRENT);
    }
}

// Called for items of both product lists, so a coin shop also announces a diamond product. The
// position is not needed for the message and stays unnamed.
void ShopDialog::OnItemPurchased(const IAPItem& item, int) {
    if (item.productType != services::iap::ProductType::Consumable) {
        return;
    }
    // A shop on its way out keeps listening until it is gone, but the one replacing it speaks.
    if (!IsShowing()) {
        return;
    }
    ShowToast(InPlayersLanguage(purchased), "ShopDialog.OnItemPurchased");
}

} // namespace game
