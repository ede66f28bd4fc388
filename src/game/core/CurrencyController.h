#pragma once
// The currency ledger: the only code that reads or writes the two balances. Every read goes
// to the secure store (no cache) and every write is saved at once, with value enciphering on
// for exactly that operation, so a balance is never stored readable.
//
// Currency index 0 is coins, 1 is diamonds. Any other index is refused before anything is
// read or stored: an error line is logged, a read answers 0, a credit or a write changes
// nothing, a debit answers false; no notification is raised.
//
// Arithmetic is done in 64 bits and the result is held inside the 32-bit range, so a credit
// stops at 2147483647 instead of wrapping to a negative balance.

#include "engine/Signal.h"

#include <array>
#include <string_view>

namespace game {

class CurrencyController {
public:
    CurrencyController() = delete;

    static constexpr int COINS = 0;
    static constexpr int DIAMONDS = 1;
    // Secure-store key of each balance, by currency index ("diamond" is singular).
    static constexpr std::array<std::string_view, 2> CURRENCY{"coins", "diamond"};
    // What a balance reads as before it was ever stored: a new player has 10 coins. A read
    // never writes the default back.
    static constexpr std::array<int, 2> DEFAULT_CURRENCY{10, 0};

    // After every successful credit and debit, of either currency.
    static engine::Signal<CurrencyController> onBalanceChanged;
    // After every credit, after onBalanceChanged, with the credited amount (not the balance).
    static engine::Signal<CurrencyController, int> onBallanceIncreased;

    static bool IsValidIndex(int currencyIndex);

    static int GetBalance(int currencyIndex);
    // Stores the value and saves the store at once; raises nothing. Only credits and debits
    // call it; everything else goes through them.
    static void SetBalance(int currencyIndex, int value);
    static void CreditBalance(int currencyIndex, int amount);
    // False, with nothing stored and nothing raised, if the balance would go below zero. A
    // debit that leaves exactly zero succeeds.
    static bool DebitBalance(int currencyIndex, int amount);

private:
    static const bool listenersReset;
};

} // namespace game
