/*
 * Registers the operations stories call by name and passes payments, toasts and interstitials on
 * to the controllers that own them. Both payments run alike: the balance is compared with the
 * price, then the call either refuses with a toast and the matching shop, or debits and answers 1.
 * Nothing is kept here between calls: balances, prices and the ads flag are read afresh.
 */
#include "game/episodes/GameController.h"

#include "engine/Log.h"
#include "game/ads/PrimaryAdController.h"
#include "game/ads/SecondaryAdController.h"
#include "game/core/ConfigController.h"
#include "game/core/CurrencyController.h"
#include "game/kit/Toast.h"
#include "game/ui/DialogController.h"
#include "game/ui/Refusal.h"
#include "services/prefs/PlainPrefs.h"

namespace game {
namespace {

const auto registration = [] {
    return engine::Register<GameController>("GameController")
        .Base<BaseController>()
        .Method("CoinUse", &GameController::CoinUse)
        .Method("DiamondUse", &GameController::DiamondUse)
        .Method("ToastMsg", &GameController::ToastMsg)
        .Method("ShowInterstitial", &GameController::ShowInterstitial);
}();

void Refuse(const char* caller, const std::string& message, DialogType shop) {
    RefuseAndOpenShop(caller, message, shop, GameController::toastSeconds);
}

} // namespace

// Code 3 gives config.riniBikiniCost and 25 gives 25, while 7 or 12 falls through to
// unlistedPrice, so an unknown code is dear instead of free.
int GameController::CoinPrice(int code, const GameConfig& config) {
    switch (code) {
    case 1:
        return config.youBeachshirtCost;
    case 2:
        return config.youSwimsuitCost;
    case 3:
        return config.riniBikiniCost;
    case 4:
        return config.riniSwimsuitCost;
    case 5:
        return config.youCoupleshirtCost;
    case 6:
        return config.youRingCost;
    case 10:
    case 15:
    case 20:
    case 25:
    case 30:
    case 35:
    case 40:
    case 45:
    case 50:
        return code;
    default:
        return unlistedPrice;
    }
}

int GameController::CoinUse(int code) {
    const int balance = CurrencyController::GetBalance(CurrencyController::COINS);
    const int price = CoinPrice(code, ConfigController::Config());
    // Compared before the debit so that a short balance brings the message and the shop. An equal
    // balance passes: 15 coins pay for code 15.
    if (balance < price) {
        Refuse("GameController.CoinUse", "Balance is not enough.", DialogType::Shop);
        return 0;
    }
    // A debit that reports failure also answers 0, but without toast or shop.
    return CurrencyController::DebitBalance(CurrencyController::COINS, price) ? 1 : 0;
}

int GameController::DiamondUse(engine::NonNegativeInt price) {
    if (CurrencyController::GetBalance(CurrencyController::DIAMONDS) < price) {
        Refuse("GameController.DiamondUse", "Diamond is not enough.", DialogType::ShopDiamond);
        return 0;
    }
    return CurrencyController::DebitBalance(CurrencyController::DIAMONDS, price) ? 1 : 0;
}

void GameController::ToastMsg(const std::string& text) {
    if (Toast* toast = Toast::Require("GameController.ToastMsg")) {
        toast->ShowMessage(text, toastSeconds);
    }
}

void GameController::ShowInterstitial() {
    const std::string scene = services::PlainPrefs::GetString("currentSceneName", "scene1");
    // The flag belongs to one episode: in "scene4" the key is "adsRemoved_scene4". With no scene
    // saved, "scene1" is assumed.
    if (services::PlainPrefs::GetInt("adsRemoved_" + scene, 0) != 0) {
        return;
    }
    // The primary network's interstitial when it has one loaded, else the secondary's.
    if (PrimaryAdController* primary = PrimaryAdController::instance.Get();
        primary && primary->ShowInterstitial()) {
        return;
    }
    if (SecondaryAdController* secondary =
            SecondaryAdController::Require("GameController.ShowInterstitial")) {
        secondary->ShowSecondaryInterstitial();
    }
}

} // namespace game
