/*
 * Mirrors one currency balance in a text label: Start draws it once and then subscribes to the
 * ledger's change signal, and each signal leads back to UpdateBalance, which reads the ledger
 * afresh.
 */
#include "game/core/CurrencyBallance.h"

#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "game/core/CurrencyController.h"

#include <string>

namespace game {
namespace {

const auto registration = engine::Register<CurrencyBallance>("CurrencyBallance")
                              .Field("currencyIndex", &CurrencyBallance::currencyIndex)
                              .Method("UpdateBalance", &CurrencyBallance::UpdateBalance)
                              .Method("OnBalanceChanged", &CurrencyBallance::OnBalanceChanged);

} // namespace

void CurrencyBallance::Start() {
    // The signal reports only later changes, so the starting balance has to be drawn here.
    UpdateBalance();
    // Tied to this component as well, so the ledger never calls a display that is gone.
    balanceChanged =
        CurrencyController::onBalanceChanged.Connect(this, [this] { OnBalanceChanged(); });
}

void CurrencyBallance::OnDestroy() {
    balanceChanged.Disconnect();
}

void CurrencyBallance::UpdateBalance() {
    engine::Text* label = GetObject().GetComponent<engine::Text>();
    if (!label) {
        return;
    }
    // An index other than 0 or 1 shows "0", and the ledger logs an error at each refresh.
    label->SetText(std::to_string(CurrencyController::GetBalance(currencyIndex)));
}

void CurrencyBallance::OnBalanceChanged() {
    UpdateBalance();
}

} // namespace game
