#pragma once
// The simulated store's knobs as plain calls, for scenario scripts and the debug panel (which
// reach them by name through reflection). Each answers false, changing nothing, for a word it
// does not know.

#include <string>

namespace services::iap {

class StoreDebug {
public:
    StoreDebug() = delete;

    // "ok", or "fail" with a reason's name ("" for PurchasingUnavailable).
    static bool SetInitialization(const std::string& outcome, const std::string& reason);
    static bool SetInitialization(const std::string& outcome) {
        return SetInitialization(outcome, "");
    }
    // "approve", "decline", "pending", or "fail" with a reason's name ("" for Unknown).
    static bool SetNextPurchase(const std::string& outcome, const std::string& reason);
    static bool SetNextPurchase(const std::string& outcome) { return SetNextPurchase(outcome, ""); }
    // Seconds of unscaled time, 0 or more.
    static bool SetLatency(double seconds);
    static void SetPrompt(bool on);
    static void SetAvailable(const std::string& productId, bool available);

    static int UnconfirmedTransactions();
    // The game's id of the product on the confirmation prompt; "" when there is none.
    static std::string PromptedProduct();
};

} // namespace services::iap
