/*
 * Keeps the list of credited transactions as one enciphered text and changes it together with the
 * balance. Credit adds the amount, appends the id and saves inside one batch; IsCredited reads the
 * list back to recognise a repeated delivery.
 */
#include "game/store/PurchaseCredits.h"

#include "game/core/CurrencyController.h"
#include "services/prefs/PrefsStorage.h"
#include "services/prefs/SecurePrefs.h"

#include <algorithm>

namespace game {
namespace {

using services::SecurePrefs;

// The inverse of Record: ids "a" and "b" become "a\nb\n", each id closed by a line break.
std::string Join(const std::vector<std::string>& ids) {
    std::string text;
    for (const auto& id : ids) {
        text += id;
        text += '\n';
    }
    return text;
}

} // namespace

std::vector<std::string> PurchaseCredits::Record() {
    std::string text;
    {
        SecurePrefs::EncryptScope enciphered;
        text = SecurePrefs::GetString(recordKey);
    }
    std::vector<std::string> ids;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string::npos) {
            end = text.size();
        }
        // Empty lines give no id, and an empty record gives an empty list.
        if (end > begin) {
            ids.push_back(text.substr(begin, end - begin));
        }
        // For a last line without a break, end is the text size, so begin passes it and the loop
        // stops.
        begin = end + 1;
    }
    return ids;
}

bool PurchaseCredits::IsCredited(std::string_view transactionId) {
    const auto ids = Record();
    return std::find(ids.begin(), ids.end(), transactionId) != ids.end();
}

bool PurchaseCredits::Credit(int currencyIndex, int amount, std::string_view transactionId) {
    // Opened before the balance changes, so that the credit and its id share one save.
    services::PrefsStorage::BatchScope oneSave;
    {
        CurrencyController::CreditBalance(currencyIndex, amount);
        auto ids = Record();
        ids.emplace_back(transactionId);
        // New ids go to the back, so the oldest leave first: with 257 ids, one is erased from the
        // front.
        if (ids.size() > recordLength) {
            ids.erase(ids.begin(), ids.end() - static_cast<std::ptrdiff_t>(recordLength));
        }
        SecurePrefs::EncryptScope enciphered;
        SecurePrefs::SetString(recordKey, Join(ids));
        SecurePrefs::Save();
    }
    // Saved only when the outermost scope ended here and everything landed; an enclosing
    // batch (Deferred) saves later, and Purchaser confirms once it has.
    return oneSave.Finish() == services::SaveOutcome::Saved && SaveLanded();
}

bool PurchaseCredits::SaveLanded() {
    return !services::PrefsStorage::HasPendingWrites();
}

bool PurchaseCredits::RetrySave() {
    return services::PrefsStorage::SaveAll() == services::SaveOutcome::Saved && SaveLanded();
}

} // namespace game
