#pragma once
// How the simulated store behaves, set from scenario scripts and the debug panel.

#include "services/iap/StoreTypes.h"

#include <set>
#include <string>

namespace services::iap {

enum class NextPurchase { Approve, Decline, Fail, Pending };

struct StoreKnobs {
    bool initializationSucceeds = true;
    InitializationFailureReason initializationFailure =
        InitializationFailureReason::PurchasingUnavailable;
    // For the next purchase only; afterwards purchases are approved again. A declined payment
    // fails as PaymentDeclined, a failing one with `failure`; a pending one is kept deferred
    // and delivered at a later initialization.
    NextPurchase next = NextPurchase::Approve;
    PurchaseFailureReason failure = PurchaseFailureReason::Unknown;
    // Seconds of unscaled time before the store answers an initialization, a purchase (after
    // the prompt, if one is shown) or a restore.
    double latencySeconds = 0;
    // Whether a purchase waits on the confirmation prompt: on in the window, off headless.
    bool prompt = false;
    // Products registered but not available for purchase, by the game's id.
    std::set<std::string> unavailable;

    void Reset() { *this = StoreKnobs{}; }
};

} // namespace services::iap
