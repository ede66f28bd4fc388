/*
 * Carries out balance changes as a checked read, compute and write sequence on the secure store.
 * Public calls validate the index first, then use ReadBalance and WriteBalance, which rely on that
 * check. Credits and debits notify listeners once the new value is saved, so a listener that reads
 * the balance sees the result.
 */
#include "game/core/CurrencyController.h"

#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "engine/Reflection.h"
#include "services/prefs/SecurePrefs.h"

#include <cstdint>
#include <limits>
#include <string>

namespace game {

using services::SecurePrefs;

engine::Signal<CurrencyController> CurrencyController::onBalanceChanged;
engine::Signal<CurrencyController, int> CurrencyController::onBallanceIncreased;

// Listeners belong to one run of the game; a restart in the same process starts with none.
const bool CurrencyController::listenersReset = engine::ProcessState::OnReset([] {
    onBalanceChanged.Clear();
    onBallanceIncreased.Clear();
});

namespace {

const auto registration =
    engine::Register<CurrencyController>("CurrencyController")
        .Static("GetBalance", &CurrencyController::GetBalance)
        .Static("SetBalance", &CurrencyController::SetBalance)
        .Static("CreditBalance", &CurrencyController::CreditBalance)
        .Static("DebitBalance", &CurrencyController::DebitBalance)
        .Signal("onBalanceChanged", &CurrencyController::onBalanceChanged)
        .Signal("onBallanceIncreased", &CurrencyController::onBallanceIncreased);

bool CheckIndex(int currencyIndex, std::string_view operation) {
    if (CurrencyController::IsValidIndex(currencyIndex)) {
        return true;
    }
    std::string message = "CurrencyController.";
    message += operation;
    message += ": currency index " + std::to_string(currencyIndex) +
               " is out of range (0 is coins, 1 is diamonds); nothing was read or stored";
    engine::Log::Error(message);
    return false;
}

// Brings a 64-bit result back into int range before the narrowing cast. A balance of 2147483640
// credited with 10 gives 2147483650, which is stored as 2147483647.
int ClampToBalance(std::int64_t value) {
    constexpr std::int64_t lowest = std::numeric_limits<int>::min();
    constexpr std::int64_t highest = std::numeric_limits<int>::max();
    return static_cast<int>(value < lowest ? lowest : (value > highest ? highest : value));
}

// The index must already be checked, since it goes straight into both tables. The scope object has
// to be alive while GetInt runs, and it ends on return.
int ReadBalance(int currencyIndex) {
    const auto i = static_cast<std::size_t>(currencyIndex);
    SecurePrefs::EncryptScope enciphered;
    return SecurePrefs::GetInt(CurrencyController::CURRENCY[i],
                               CurrencyController::DEFAULT_CURRENCY[i]);
}

// Every change is logged with its operation, so that a balance that moved can be traced to
// what moved it.
void WriteBalance(int currencyIndex, int value, std::string_view operation) {
    const auto i = static_cast<std::size_t>(currencyIndex);
    // Read before the store is touched, or the log line would show the new value on both sides. A
    // debit of 3 from 10 coins logs "Balance coins: 10 -> 7 (debit)".
    const int before = ReadBalance(currencyIndex);
    {
        // The inner block ends the enciphering scope once the save is done, before the log line is
        // built.
        SecurePrefs::EncryptScope enciphered;
        SecurePrefs::SetInt(CurrencyController::CURRENCY[i], value);
        SecurePrefs::Save();
    }
    std::string line = "Balance ";
    line += CurrencyController::CURRENCY[i];
    line += ": " + std::to_string(before) + " -> " + std::to_string(value) + " (";
    line += operation;
    line += ")";
    engine::Log::Info(line);
}

} // namespace

bool CurrencyController::IsValidIndex(int currencyIndex) {
    // The bound comes from CURRENCY, but DEFAULT_CURRENCY is read with the same index, so a new
    // currency needs an entry in both tables.
    return currencyIndex >= 0 && static_cast<std::size_t>(currencyIndex) < CURRENCY.size();
}

int CurrencyController::GetBalance(int currencyIndex) {
    if (!CheckIndex(currencyIndex, "GetBalance")) {
        return 0;
    }
    return ReadBalance(currencyIndex);
}

void CurrencyController::SetBalance(int currencyIndex, int value) {
    if (!CheckIndex(currencyIndex, "SetBalance")) {
        return;
    }
    WriteBalance(currencyIndex, value, "set");
}

void CurrencyController::CreditBalance(int currencyIndex, int amount) {
    if (!CheckIndex(currencyIndex, "CreditBalance")) {
        return;
    }
    // Widening one operand first makes the whole addition 64-bit; adding two ints could overflow
    // before the clamp sees the result.
    const std::int64_t sum = std::int64_t{ReadBalance(currencyIndex)} + amount;
    WriteBalance(currencyIndex, ClampToBalance(sum), "credit");
    onBalanceChanged.Raise();
    // Listeners get the requested amount even when the clamp stored less.
    onBallanceIncreased.Raise(amount);
}

bool CurrencyController::DebitBalance(int currencyIndex, int amount) {
    if (!CheckIndex(currencyIndex, "DebitBalance")) {
        return false;
    }
    const std::int64_t rest = std::int64_t{ReadBalance(currencyIndex)} - amount;
    // With 10 coins, a debit of 10 leaves 0 and goes through, while 11 gives -1 and is refused
    // before any write.
    if (rest < 0) {
        return false;
    }
    WriteBalance(currencyIndex, ClampToBalance(rest), "debit");
    onBalanceChanged.Raise();
    return true;
}

} // namespace game
