#pragma once
// The credit of a bought consumable and the record of which store transactions have been
// credited, kept together in the secure store so that they are saved in one transaction.
//
// The purchase service and the stores are two files that cannot commit together. So the id
// of a credited transaction goes into the stores in the same save as the credit, and the
// game confirms the transaction to the service only after that save has landed. A crash
// before the save: the service delivers the transaction again and it is credited then. A
// crash after it: the service delivers it again, its id is on record, and it is confirmed
// without a second credit.

#include <string>
#include <string_view>
#include <vector>

namespace game {

class PurchaseCredits {
public:
    PurchaseCredits() = delete;

    // Secure-store key of the record: the ids of the most recent credited transactions, one
    // a line, enciphered.
    static constexpr std::string_view recordKey = "iapCreditedTransactions";
    // Only transactions still unconfirmed can come back, and the game confirms each as soon as
    // its save lands, so the newest few hundred ids are plenty.
    static constexpr std::size_t recordLength = 256;

    static bool IsCredited(std::string_view transactionId);
    // Credits `amount` to the currency through the ledger and records the transaction, in one
    // save. True when that save has landed.
    static bool Credit(int currencyIndex, int amount, std::string_view transactionId);
    // True when nothing written is still waiting to be saved.
    static bool SaveLanded();
    // Asks the stores to save what is pending again (after a failed save); true when it landed.
    static bool RetrySave();

    static std::vector<std::string> Record();
};

} // namespace game
