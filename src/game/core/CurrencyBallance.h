#pragma once

#include "engine/Component.h"
#include "engine/Signal.h"

namespace game {

// Shows one balance on the text label of its object and keeps it current: it re-reads its
// balance on every change of either currency, from its start until it is destroyed (also
// while disabled or inactive, so it is right again the moment it shows).
class CurrencyBallance : public engine::Component {
public:
    int currencyIndex = 0; // 0 coins, 1 diamonds

    void Start() override;
    void OnDestroy() override;

    // Writes the balance as a plain decimal number; does nothing without a text label.
    void UpdateBalance();
    void OnBalanceChanged();

private:
    engine::Connection balanceChanged;
};

} // namespace game
