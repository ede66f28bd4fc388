// Script commands on the simulated purchase service.
#include "app/scenario/Runner.h"
#include "services/iap/PurchaseService.h"
#include "services/iap/StoreDebug.h"

#include <limits>
#include <ostream>

namespace app::scenario {
namespace {

using services::iap::StoreDebug;

constexpr const char* promptPath = "Overlays/PurchasePrompt";

// store init ok|fail [REASON]
bool ReadInit(const Command& c, int& outcome, Failure& f) {
    // The outcome is the place of the word in the list, so 0 is ok and 1 is fail.
    if (!ReadKeyword(c.WordAt(2), {"ok", "fail"}, outcome, f)) {
        return false;
    }
    if (c.Size() == 3) {
        return true;
    }
    // A word after the outcome is accepted only as the reason of a failure, and only under a known
    // name: a reason after ok is refused, and so is an unknown one after fail.
    if (outcome == 0 || !services::iap::InitializationFailureFromName(c.At(3))) {
        f = Failure{"store init ok | store init fail [REASON] (a reason of an initialization "
                    "failure)",
                    "\"" + c.At(3) + "\""};
        return false;
    }
    return true;
}

bool StoreInit(Runner&, const Command& c, const int&, Failure& f) {
    // The parsed outcome is not used here, because the store takes the words themselves. A reason
    // left out is passed as an empty string.
    if (!StoreDebug::SetInitialization(c.At(2), c.Size() == 4 ? c.At(3) : "")) {
        return Usage("store init ok|fail [REASON]", f, c);
    }
    return true;
}

// store next approve|decline|pending | store next fail [REASON]
bool ReadNext(const Command& c, int& outcome, Failure& f) {
    if (!ReadKeyword(c.WordAt(2), {"approve", "decline", "pending", "fail"}, outcome, f)) {
        return false;
    }
    if (c.Size() == 3) {
        return true;
    }
    // 3 is the place of fail in the keyword list above, so reordering that list means changing
    // this number too.
    if (outcome != 3 || !services::iap::PurchaseFailureFromName(c.At(3))) {
        f = Failure{"store next fail [REASON] (a reason of a purchase failure)",
                    "\"" + c.At(3) + "\""};
        return false;
    }
    return true;
}

bool StoreNext(Runner&, const Command& c, const int&, Failure& f) {
    if (!StoreDebug::SetNextPurchase(c.At(2), c.Size() == 4 ? c.At(3) : "")) {
        return Usage("store next approve|decline|pending | store next fail [REASON]", f, c);
    }
    return true;
}

// A store's answer may take up to a day, far past any test's patience.
constexpr double maxStoreSeconds = 86400;

bool ReadLatency(const Command& c, double& seconds, Failure& f) {
    // Zero is allowed, and the upper bound is one day in seconds.
    return ReadNumber(c.WordAt(2), 0, maxStoreSeconds, "SECONDS", seconds, f);
}

bool StoreLatency(Runner&, const Command& c, const double& seconds, Failure& f) {
    if (!StoreDebug::SetLatency(seconds)) {
        return Usage("store latency SECONDS", f, c);
    }
    return true;
}

bool ReadPrompt(const Command& c, int& index, Failure& f) {
    return ReadKeyword(c.WordAt(2), {"on", "off"}, index, f);
}

bool StorePrompt(Runner&, const Command&, const int& index, Failure&) {
    // Index 0 is the first keyword, on; off gives 1 and so switches the prompt off.
    StoreDebug::SetPrompt(index == 0);
    return true;
}

bool ReadProduct(const Command& c, int& index, Failure& f) {
    // The keyword is the fourth word, since the product's ID stands before it. The ID itself is
    // not looked at here and goes to the store as written.
    return ReadKeyword(c.WordAt(3), {"available", "unavailable"}, index, f);
}

bool StoreProduct(Runner&, const Command& c, const int& index, Failure&) {
    StoreDebug::SetAvailable(c.At(2), index == 0);
    return true;
}

bool ExpectPrompt(Runner& runner, const Command& c, Failure& f) {
    // This command is registered without a reader, so it checks its own word count.
    if (c.Size() != 3) {
        return Usage("expect prompt PRODUCT|none", f, c);
    }
    // On screen means both: the store waits on the player, and its overlay is up.
    const std::string asked = StoreDebug::PromptedProduct();
    const bool drawn = runner.GetEngine().FindObject(promptPath) != nullptr;
    std::string found = asked.empty() ? "none" : asked;
    // The two sides disagree when nothing is asked but the overlay is up, or when a product is
    // asked for and no overlay is up. The remark then added makes the text differ from a plain
    // product ID or none, so the expectation fails and the report tells which half is wrong. With
    // no product asked and the overlay up, for example, "none (but the prompt overlay is up)" does
    // not equal "none".
    if (asked.empty() == drawn) {
        found += drawn ? " (but the prompt overlay is up)" : " (but no prompt overlay is up)";
    }
    return ExpectEqual(c.At(2), found, f);
}

bool ReadTransactions(const Command& c, std::int64_t& n, Failure& f) {
    // The reader only checks that N is a whole number from 0 to the largest int; the value it
    // parses is not used by the command.
    return ReadInteger(c.WordAt(2), 0, std::numeric_limits<int>::max(), "N", n, f);
}

bool ExpectTransactions(Runner&, const Command& c, const std::int64_t&, Failure& f) {
    // The comparison is between texts: the count is printed in decimal and held against the
    // script's word.
    return ExpectEqual(c.At(2), std::to_string(StoreDebug::UnconfirmedTransactions()), f);
}

void DumpStore(Runner&, std::ostream& out) {
    using services::iap::HeldTransaction;
    const auto& service = services::iap::PurchaseService::Get();
    const auto& knobs = services::iap::PurchaseService::Knobs();
    // The next purchase is shown in two ways only, so any setting other than approve prints as
    // "not approved".
    out << "== store\n  " << (service.IsInitialized() ? "initialized" : "not initialized")
        << ", latency " << knobs.latencySeconds << " s, prompt " << (knobs.prompt ? "on" : "off")
        << ", next purchase "
        << (knobs.next == services::iap::NextPurchase::Approve ? "approved" : "not approved")
        << ", " << service.Record().serial << " transactions made\n";
    const std::string prompted = StoreDebug::PromptedProduct();
    if (!prompted.empty()) {
        out << "  prompting for " << prompted << "\n";
    }
    for (const auto& held : service.Record().held) {
        out << "  held " << held.id << " " << held.productId << " "
            << (held.state == HeldTransaction::State::Approved ? "approved" : "pending") << "\n";
    }
}

// Initializing this constant registers the commands as a side effect, so nothing has to call it by
// name. The language sets no order between this and the initializers of other source files, so no
// registration here may count on another file's having run. Commands that take checked values pass
// a reader before the function that runs them.
const bool added = [] {
    AddCommand("store init", ReadInit, StoreInit, "store init ok|fail [REASON]");
    AddCommand("store next", ReadNext, StoreNext,
               "store next approve|decline|pending\nstore next fail [REASON]");
    AddCommand("store latency", ReadLatency, StoreLatency, "store latency SECONDS");
    AddCommand("store prompt", ReadPrompt, StorePrompt, "store prompt on|off");
    AddCommand("store product", ReadProduct, StoreProduct,
               "store product ID available|unavailable");
    AddCommand("expect prompt", ExpectPrompt, "expect prompt PRODUCT|none");
    AddCommand("expect transactions", ReadTransactions, ExpectTransactions,
               "expect transactions N");
    AddDumpSection(DumpStore);
    return true;
}();

} // namespace
} // namespace app::scenario
