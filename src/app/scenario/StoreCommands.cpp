// Script commands on the simulated purchase service.
#include "app/scenario/Runner.h"
#include "services/iap/PurchaseService.h"
#include "services/iap/StoreDebug.h"

#include <ostream>

namespace app::scenario {
namespace {

using services::iap::StoreDebug;

// Where the purchase prompt lives in the object tree. ExpectPrompt takes finding an object at this
// path as proof that the overlay is up.
constexpr const char* promptPath = "Overlays/PurchasePrompt";

// The command's own words count towards Size, so the first argument is At(2): "store init fail
// timeout" has size 4. The size test must come first, so that At(2) is not asked for on a short
// command. A word that SetInitialization refuses ends in the same usage failure.
bool StoreInit(Runner&, const Command& c, Failure& f) {
    const char* usage = "store init ok|fail [REASON]";
    if (c.Size() < 3 || c.Size() > 4 ||
        !StoreDebug::SetInitialization(c.At(2), c.Size() == 4 ? c.At(3) : "")) {
        return Usage(usage, f, c);
    }
    return true;
}

// Takes its arguments as StoreInit does. The outcome word is judged by SetNextPurchase, not here,
// so a new outcome needs no change to this test, just to the usage text.
bool StoreNext(Runner&, const Command& c, Failure& f) {
    const char* usage = "store next approve|decline|pending | store next fail [REASON]";
    if (c.Size() < 3 || c.Size() > 4 ||
        !StoreDebug::SetNextPurchase(c.At(2), c.Size() == 4 ? c.At(3) : "")) {
        return Usage(usage, f, c);
    }
    return true;
}

bool StoreLatency(Runner&, const Command& c, Failure& f) {
    const char* usage = "store latency SECONDS";
    double seconds = -1;
    if (c.Size() != 3) {
        return Usage(usage, f, c);
    }
    // Text that does not parse as a number stops before SetLatency is called, and a number that
    // SetLatency refuses gives the same usage failure.
    if (!ParseNumber(c.At(2), seconds) || !StoreDebug::SetLatency(seconds)) {
        return Usage(usage, f, c);
    }
    return true;
}

bool StorePrompt(Runner&, const Command& c, Failure& f) {
    if (c.Size() != 3 || (c.At(2) != "on" && c.At(2) != "off")) {
        return Usage("store prompt on|off", f, c);
    }
    StoreDebug::SetPrompt(c.At(2) == "on");
    return true;
}

bool StoreProduct(Runner&, const Command& c, Failure& f) {
    if (c.Size() != 4 || (c.At(3) != "available" && c.At(3) != "unavailable")) {
        return Usage("store product ID available|unavailable", f, c);
    }
    // The last word was checked above, so anything but "available" means "unavailable" here. The
    // ID is passed on as written.
    StoreDebug::SetAvailable(c.At(2), c.At(3) == "available");
    return true;
}

bool ExpectPrompt(Runner& runner, const Command& c, Failure& f) {
    if (c.Size() != 3) {
        return Usage("expect prompt PRODUCT|none", f, c);
    }
    // On screen means both: the store waits on the player, and its overlay is up.
    const std::string asked = StoreDebug::PromptedProduct();
    const bool drawn = runner.GetEngine().FindObject(promptPath) != nullptr;
    std::string found = asked.empty() ? "none" : asked;
    // True when the two signs disagree. With "gems" asked for and no overlay, found becomes "gems
    // (but no prompt overlay is up)", so expecting "gems" fails and the report says why. Nothing
    // asked and nothing drawn stays a plain "none".
    if (asked.empty() == drawn) {
        found += drawn ? " (but the prompt overlay is up)" : " (but no prompt overlay is up)";
    }
    return ExpectEqual(c.At(2), found, f);
}

bool ExpectTransactions(Runner&, const Command& c, Failure& f) {
    if (c.Size() != 3) {
        return Usage("expect transactions N", f, c);
    }
    return ExpectEqual(c.At(2), std::to_string(StoreDebug::UnconfirmedTransactions()), f);
}

void DumpStore(Runner&, std::ostream& out) {
    using services::iap::HeldTransaction;
    const auto& service = services::iap::PurchaseService::Get();
    const auto& knobs = services::iap::PurchaseService::Knobs();
    // Any outcome other than Approve prints as "not approved", so declined, pending and failing
    // purchases read alike in the dump.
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

// Registers the commands while this unit's globals are initialised, so no other code has to call
// in here. The bool exists to give the lambda something to initialise.
const bool added = [] {
    AddCommand("store init", StoreInit, "store init ok|fail [REASON]");
    AddCommand("store next", StoreNext,
               "store next approve|decline|pending\nstore next fail [REASON]");
    AddCommand("store latency", StoreLatency, "store latency SECONDS");
    AddCommand("store prompt", StorePrompt, "store prompt on|off");
    AddCommand("store product", StoreProduct, "store product ID available|unavailable");
    AddCommand("expect prompt", ExpectPrompt, "expect prompt PRODUCT|none");
    AddCommand("expect transactions", ExpectTransactions, "expect transactions N");
    AddDumpSection(DumpStore);
    return true;
}();

} // namespace
} // namespace app::scenario
