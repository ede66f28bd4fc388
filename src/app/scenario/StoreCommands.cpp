// Script commands on the simulated purchase service.
#include "app/scenario/Runner.h"
#include "services/iap/PurchaseService.h"
#include "services/iap/StoreDebug.h"

#include <charconv>
#include <ostream>

namespace app::scenario {
namespace {

using services::iap::StoreDebug;

constexpr const char* promptPath = "Overlays/PurchasePrompt";

bool StoreInit(Runner&, const Command& c, Failure& f) {
    const char* usage = "store init ok|fail [REASON]";
    if (c.Size() < 3 || c.Size() > 4 ||
        !StoreDebug::SetInitialization(c.At(2), c.Size() == 4 ? c.At(3) : "")) {
        return Usage(usage, f, c);
    }
    return true;
}

bool StoreNext(Runner&, const Command& c, Failure& f) {
    const char* usage = "store next approve|decline|fail [REASON]|pending";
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
    const std::string& text = c.At(2);
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (ec != std::errc() || ptr != text.data() + text.size() || !StoreDebug::SetLatency(seconds)) {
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

const bool added =
    AddCommand("store init", StoreInit) && AddCommand("store next", StoreNext) &&
    AddCommand("store latency", StoreLatency) && AddCommand("store prompt", StorePrompt) &&
    AddCommand("store product", StoreProduct) && AddCommand("expect prompt", ExpectPrompt) &&
    AddCommand("expect transactions", ExpectTransactions) && AddDumpSection(DumpStore);

} // namespace
} // namespace app::scenario
