/*
 * Translates words from scripts into settings on the shared StoreKnobs, and reads back two facts
 * from the service. The setters touch nothing but the knobs. Words are checked in full before
 * anything is written, so a rejected call leaves earlier settings as they were.
 */
#include "services/iap/StoreDebug.h"

#include "engine/Reflection.h"
#include "services/iap/PurchaseService.h"

#include <cmath>

namespace services::iap {
namespace {

using OneWordKnob = bool (*)(const std::string&);
using TwoWordKnob = bool (*)(const std::string&, const std::string&);
// A bare &StoreDebug::SetInitialization names two overloads, which a template parameter cannot
// choose between. Passing it through a parameter of exact pointer type selects one; the pointer
// itself comes back unchanged. TwoWords does the same for the longer form.
constexpr OneWordKnob OneWord(OneWordKnob knob) {
    return knob;
}
constexpr TwoWordKnob TwoWords(TwoWordKnob knob) {
    return knob;
}

// SetInitialization and SetNextPurchase are registered twice under the same name, once for each
// number of words, so a script may leave out the reason.
const auto registration =
    engine::Register<StoreDebug>("StoreDebug")
        .Static("SetInitialization", TwoWords(&StoreDebug::SetInitialization))
        .Static("SetInitialization", OneWord(&StoreDebug::SetInitialization))
        .Static("SetNextPurchase", TwoWords(&StoreDebug::SetNextPurchase))
        .Static("SetNextPurchase", OneWord(&StoreDebug::SetNextPurchase))
        .Static("SetLatency", &StoreDebug::SetLatency)
        .Static("SetPrompt", &StoreDebug::SetPrompt)
        .Static("SetAvailable", &StoreDebug::SetAvailable)
        .Static("UnconfirmedTransactions", &StoreDebug::UnconfirmedTransactions)
        .Static("PromptedProduct", &StoreDebug::PromptedProduct);

} // namespace

bool StoreDebug::SetInitialization(const std::string& outcome, const std::string& reason) {
    StoreKnobs& knobs = PurchaseService::Knobs();
    // "ok" takes no reason: ("ok", "AppNotKnown") misses this branch, is not "fail" either, and is
    // refused below. Success leaves initializationFailure at its previous value.
    if (outcome == "ok" && reason.empty()) {
        knobs.initializationSucceeds = true;
        return true;
    }
    if (outcome != "fail") {
        return false;
    }
    // An empty reason means the default and an unrecognised one gives nullopt. The std::optional
    // wrapper gives both branches the same type.
    const auto named = reason.empty()
                           ? std::optional(InitializationFailureReason::PurchasingUnavailable)
                           : InitializationFailureFromName(reason);
    if (!named) {
        return false;
    }
    knobs.initializationSucceeds = false;
    knobs.initializationFailure = *named;
    return true;
}

bool StoreDebug::SetNextPurchase(const std::string& outcome, const std::string& reason) {
    StoreKnobs& knobs = PurchaseService::Knobs();
    // Only "fail" accepts a reason, so it is handled first; after it, any non-empty reason is
    // refused whatever the outcome word. The other outcomes leave knobs.failure untouched.
    if (outcome == "fail") {
        const auto named = reason.empty() ? std::optional(PurchaseFailureReason::Unknown)
                                          : PurchaseFailureFromName(reason);
        if (!named) {
            return false;
        }
        knobs.next = NextPurchase::Fail;
        knobs.failure = *named;
        return true;
    }
    if (!reason.empty()) {
        return false;
    }
    if (outcome == "approve") {
        knobs.next = NextPurchase::Approve;
    } else if (outcome == "decline") {
        knobs.next = NextPurchase::Decline;
    } else if (outcome == "pending") {
        knobs.next = NextPurchase::Pending;
    } else {
        return false;
    }
    return true;
}

bool StoreDebug::SetLatency(double seconds) {
    // The finite test is needed beside the sign test: NaN < 0 is false, so NaN would otherwise be
    // stored, as would positive infinity. Zero is accepted.
    if (!std::isfinite(seconds) || seconds < 0) {
        return false;
    }
    PurchaseService::Knobs().latencySeconds = seconds;
    return true;
}

void StoreDebug::SetPrompt(bool on) {
    PurchaseService::Knobs().prompt = on;
}

// The knob is a set of exceptions, so making a product available means removing its id. Repeating
// a call changes nothing, and the id is not compared with the registered products.
void StoreDebug::SetAvailable(const std::string& productId, bool available) {
    auto& unavailable = PurchaseService::Knobs().unavailable;
    if (available) {
        unavailable.erase(productId);
    } else {
        unavailable.insert(productId);
    }
}

int StoreDebug::UnconfirmedTransactions() {
    return static_cast<int>(PurchaseService::Get().UnconfirmedCount());
}

std::string StoreDebug::PromptedProduct() {
    const auto product = PurchaseService::Get().Prompted();
    return product ? product->definition.id : std::string();
}

} // namespace services::iap
