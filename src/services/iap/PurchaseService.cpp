#include "services/iap/PurchaseService.h"

#include "engine/Application.h"
#include "engine/Log.h"
#include "services/iap/StoreController.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <random>

namespace services::iap {
namespace {

// The kind is 'T' for a purchase and 'R' for a restored one. Kind 'T', serial 7 and random 0x1a2b
// give "T000007-00001a2b". Six digits is a minimum width, so a larger serial makes the id longer;
// even a 20-digit one needs 31 bytes with the terminator, within the buffer.
std::string NewTransactionId(char kind, std::uint64_t serial) {
    // The serial keeps ids in order on one install; the random part keeps them unique even
    // when the file was lost and the serial started again.
    std::random_device device;
    const std::uint32_t random = device();
    char text[48];
    std::snprintf(text, sizeof text, "%c%06llu-%08x", kind, static_cast<unsigned long long>(serial),
                  random);
    return text;
}

std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

} // namespace

PurchaseService& PurchaseService::Get() {
    static PurchaseService service;
    return service;
}

// Kept apart from the service's own state, so Open and Close leave the settings as they are. The
// reference is writable, and Decide uses that to reset the next outcome.
StoreKnobs& PurchaseService::Knobs() {
    static StoreKnobs knobs;
    return knobs;
}

// The result is the key for looking up a product's store-specific id. Platforms other than the two
// Apple players all count as Google Play.
std::string_view PurchaseService::CurrentStoreName() {
    using engine::RuntimePlatform;
    const RuntimePlatform platform = engine::Application::Platform();
    return platform == RuntimePlatform::IPhonePlayer || platform == RuntimePlatform::OSXPlayer
               ? appleAppStore
               : googlePlay;
}

void PurchaseService::Open(const std::filesystem::path& dataDir,
                           std::optional<std::string> keyHex) {
    Close();
    ++session;
    now = 0; // each run's clocks start again at zero
    file.emplace(dataDir, std::move(keyHex));
    record = file->Load();
}

// Writes nothing to disk: held transactions are saved when they change, not here. Requests still
// waiting for an answer are dropped without one.
void PurchaseService::Close() {
    file.reset();
    record = {};
    timed.clear();
    listener.reset();
    initializing = false;
    initialized = false;
    products.clear();
    deliveredThisRun.clear();
    restoredThisRun.clear();
    listings.clear();
    stage = Stage::None;
    purchasing.clear();
}

void PurchaseService::After(double seconds, std::function<void()> work) {
    // A negative delay counts as zero. The time is measured from the last Pump, and `order`
    // separates entries that fall due together.
    timed.push_back(Timed{now + std::max(0.0, seconds), nextOrder++, std::move(work)});
}

double PurchaseService::NextDue() const {
    double soonest = std::numeric_limits<double>::infinity();
    for (const Timed& item : timed) {
        soonest = std::min(soonest, item.due);
    }
    return soonest;
}

void PurchaseService::Pump(double unscaledNow) {
    now = std::max(now, unscaledNow);
    // Only what was due when the pump began: work queued meanwhile waits for the next frame,
    // so no answer ever arrives inside the call that asked for it.
    std::vector<Timed> due;
    for (auto it = timed.begin(); it != timed.end();) {
        if (it->due <= now) {
            due.push_back(std::move(*it));
            it = timed.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(due.begin(), due.end(), [](const Timed& a, const Timed& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    const std::uint64_t pumpSession = session;
    for (auto& item : due) {
        if (session != pumpSession) {
            return; // the game ended and started again from inside a callback
        }
        try {
            item.work();
        } catch (const std::exception& error) {
            engine::Log::Error(std::string("Store: a callback of the game failed: ") +
                               error.what());
        } catch (...) {
            // The rest of `due` is off the queue already: nothing may leave the loop early.
            engine::Log::Error("Store: a callback of the game failed with a throw that is not "
                               "a std::exception");
        }
    }
}

// Listings are copied into products when initialization finishes, and Close clears them. A call
// therefore has to come after Open and before that moment to show up in the products.
void PurchaseService::SetListing(const std::string& productId, std::string title,
                                 std::string priceText) {
    for (auto& [id, listing] : listings) {
        if (id == productId) {
            listing = Listing{std::move(title), std::move(priceText)};
            return;
        }
    }
    listings.emplace_back(productId, Listing{std::move(title), std::move(priceText)});
}

void PurchaseService::Initialize(std::weak_ptr<StoreListener> newListener,
                                 const PurchaseConfiguration& config) {
    if (!IsOpen()) {
        engine::Log::Error("Store: Initialize before the service was opened on a data folder");
        return;
    }
    listener = std::move(newListener);
    initializing = true;
    // The configuration is copied into the work, so the caller's object need not outlive this
    // call. Whether initialization succeeds is read from the settings when the answer is due, not
    // now.
    After(Knobs().latencySeconds, [this, config] { FinishInitialization(config); });
}

void PurchaseService::FinishInitialization(const PurchaseConfiguration& config) {
    initializing = false;
    const auto target = Listener();
    if (!target) {
        return;
    }
    // A failure returns before the product list is touched, so products from an earlier success
    // remain.
    if (!Knobs().initializationSucceeds) {
        target->OnInitializeFailed(Knobs().initializationFailure);
        return;
    }
    products.clear();
    const std::string_view store = CurrentStoreName();
    for (const auto& entry : config.Entries()) {
        if (entry.id.empty()) {
            engine::Log::Error("Store: a product without an id was not registered");
            continue;
        }
        // Ids are unique in `products`: the first entry wins, and a repeat of the same type is
        // skipped without a message.
        if (const auto known = Find(entry.id)) {
            if (known->definition.type != entry.type) {
                engine::Log::Warning("Store: product " + Quoted(entry.id) +
                                     " is registered again as another type; the first "
                                     "registration stands");
            }
            continue;
        }
        Product product;
        product.definition.id = entry.id;
        const auto storeId = entry.storeIds.find(store);
        // Without an id for the current store, the product's general id is used.
        product.definition.storeSpecificId =
            storeId != entry.storeIds.end() ? storeId->second : entry.id;
        product.definition.type = entry.type;
        // Read once, here; changing the setting later has no effect on products already
        // registered.
        product.availableToPurchase = !Knobs().unavailable.contains(entry.id);
        // The id stands in as title until a listing for the product is found.
        product.title = entry.id;
        for (const auto& [id, listing] : listings) {
            if (id == entry.id) {
                product.title = listing.title;
                product.priceText = listing.priceText;
            }
        }
        products.push_back(std::move(product));
    }
    // Set before the callback so the game can start a purchase from inside OnInitialized;
    // otherwise it would be refused as unavailable.
    initialized = true;
    target->OnInitialized(std::make_shared<StoreController>(session),
                          std::make_shared<ExtensionProvider>(session));

    // Purchases the player was still waiting on are approved now; then every transaction the
    // game has not confirmed is delivered again.
    bool approvedDeferred = false;
    for (auto& held : record.held) {
        if (held.state == HeldTransaction::State::Deferred) {
            held.state = HeldTransaction::State::Approved;
            approvedDeferred = true;
        }
    }
    if (approvedDeferred) {
        Persist();
    }
    // Transactions already handed over in this run are passed over, so a second initialization
    // does not deliver them twice.
    for (const auto& held : record.held) {
        if (std::find(deliveredThisRun.begin(), deliveredThisRun.end(), held.id) ==
            deliveredThisRun.end()) {
            // Only the id is captured, because `record.held` can change before the next pump. A
            // transaction confirmed by then is not found and nothing is delivered.
            After(0, [this, id = held.id] {
                for (const auto& current : record.held) {
                    if (current.id == id) {
                        Deliver(current, false);
                        return;
                    }
                }
            });
        }
    }
}

// Returns a copy, so Deliver can fill in a transaction id and receipt without altering the
// registered product.
std::optional<Product> PurchaseService::Find(const std::string& productId) const {
    for (const auto& product : products) {
        if (product.definition.id == productId) {
            return product;
        }
    }
    return std::nullopt;
}

std::optional<Product> PurchaseService::Prompted() const {
    if (stage != Stage::Prompting) {
        return std::nullopt;
    }
    return Find(purchasing);
}

// One purchase runs at a time: `purchasing` names it and `stage` goes from None, through Prompting
// if a prompt is wanted, to Deciding and back to None. Refusals are also answered after the
// latency, and they leave a purchase in progress alone.
void PurchaseService::InitiatePurchase(const std::string& productId) {
    const double latency = Knobs().latencySeconds;
    if (!initialized) {
        After(latency,
              [this, productId] { Fail(productId, PurchaseFailureReason::PurchasingUnavailable); });
        return;
    }
    const auto product = Find(productId);
    if (!product || !product->availableToPurchase) {
        After(latency,
              [this, productId] { Fail(productId, PurchaseFailureReason::ProductUnavailable); });
        return;
    }
    if (stage != Stage::None) {
        After(latency, [this, productId] {
            Fail(productId, PurchaseFailureReason::ExistingPurchasePending);
        });
        return;
    }
    purchasing = productId;
    // No work is queued here, so the purchase stays open until AnswerPrompt is called.
    if (Knobs().prompt) {
        stage = Stage::Prompting;
        return;
    }
    stage = Stage::Deciding;
    After(latency, [this] { Decide(); });
}

void PurchaseService::AnswerPrompt(bool buy) {
    // An answer with no open prompt is ignored, which also covers a second answer to the same one.
    if (stage != Stage::Prompting) {
        return;
    }
    if (buy) {
        stage = Stage::Deciding;
        After(Knobs().latencySeconds, [this] { Decide(); });
        return;
    }
    const std::string productId = purchasing;
    // Cleared before the cancellation is reported, so a new purchase can start during the latency.
    // The id was copied first for that report.
    stage = Stage::None;
    purchasing.clear();
    After(Knobs().latencySeconds,
          [this, productId] { Fail(productId, PurchaseFailureReason::UserCancelled); });
}

void PurchaseService::Decide() {
    const std::string productId = purchasing;
    // The slot is freed before any callback runs, so the game can start its next purchase from
    // inside ProcessPurchase or OnPurchaseFailed.
    stage = Stage::None;
    purchasing.clear();
    StoreKnobs& knobs = Knobs();
    const NextPurchase next = knobs.next;
    // A chosen outcome applies to one purchase. With Decline set, the first purchase is declined
    // and the one after it approved, unless it is set again.
    knobs.next = NextPurchase::Approve;
    switch (next) {
    case NextPurchase::Approve:
        Approve(productId);
        return;
    case NextPurchase::Decline:
        Fail(productId, PurchaseFailureReason::PaymentDeclined);
        return;
    case NextPurchase::Fail:
        Fail(productId, knobs.failure);
        return;
    case NextPurchase::Pending: {
        record.serial += 1;
        // Held as Deferred, and the listener hears nothing now. FinishInitialization later turns
        // it to Approved and delivers it.
        record.held.push_back(HeldTransaction{NewTransactionId('T', record.serial), productId,
                                              HeldTransaction::State::Deferred});
        if (!Persist()) {
            // Undoes the push, so memory does not hold a purchase the file lacks. The serial stays
            // advanced, which only leaves a gap in the numbering.
            record.held.pop_back();
            Fail(productId, PurchaseFailureReason::Unknown);
            return;
        }
        engine::Log::Info("Store: the purchase of " + Quoted(productId) +
                          " is pending; it is delivered at a later initialization");
        return;
    }
    }
}

void PurchaseService::Approve(const std::string& productId) {
    record.serial += 1;
    // A local copy, so the reference passed to Deliver stays valid when confirming erases the
    // entry from `record.held`.
    const HeldTransaction held{NewTransactionId('T', record.serial), productId,
                               HeldTransaction::State::Approved};
    record.held.push_back(held);
    // The transaction is on disk before the game hears of it: a crash from here on delivers
    // it again at the next initialization.
    if (!Persist()) {
        record.held.pop_back();
        Fail(productId, PurchaseFailureReason::Unknown);
        return;
    }
    Deliver(held, false);
}

void PurchaseService::Fail(const std::string& productId, PurchaseFailureReason reason) {
    const auto target = Listener();
    if (!target) {
        return;
    }
    // The listener gets a product even for an unregistered id: one that carries just that id, also
    // as its store-specific id.
    Product product;
    if (auto found = Find(productId)) {
        product = *found;
    } else {
        product.definition.id = productId;
        product.definition.storeSpecificId = productId;
    }
    target->OnPurchaseFailed(product, reason);
}

void PurchaseService::Deliver(const HeldTransaction& held, bool restored) {
    const auto target = Listener();
    if (!target) {
        return; // delivered again at the next initialization
    }
    auto product = Find(held.productId);
    if (!product) {
        engine::Log::Warning("Store: transaction " + held.id + " is for " + Quoted(held.productId) +
                             ", which this game did not register; it stays unconfirmed");
        return;
    }
    // The id goes into the list for this run before ProcessPurchase, because the game may confirm
    // from inside that call and ConfirmPendingPurchase removes it there. Adding it afterwards
    // would leave a stale entry.
    product->transactionID = held.id;
    product->hasReceipt = true;
    (restored ? restoredThisRun : deliveredThisRun).push_back(held.id);
    const std::string id = held.id; // `held` may live in the record, which the call can change
    const PurchaseProcessingResult result = target->ProcessPurchase(PurchaseEvent{*product});
    // Any other result leaves a purchase held until the game confirms it through its controller;
    // if it never does, the next run delivers it again.
    if (result == PurchaseProcessingResult::Complete) {
        ConfirmPendingPurchase(id);
    }
}

void PurchaseService::ConfirmPendingPurchase(const std::string& transactionId) {
    if (std::erase(restoredThisRun, transactionId) > 0) {
        return; // a restored purchase was never held
    }
    const auto it = std::find_if(record.held.begin(), record.held.end(),
                                 [&](const HeldTransaction& h) { return h.id == transactionId; });
    if (it == record.held.end()) {
        engine::Log::Warning("Store: ConfirmPendingPurchase: no unconfirmed transaction " +
                             transactionId);
        return;
    }
    // Copied before the erase, which invalidates the iterator.
    const std::string productId = it->productId;
    record.held.erase(it);
    std::erase(deliveredThisRun, transactionId);
    const auto product = Find(productId);
    // Only non-consumables are remembered, each id once, because this list is what
    // RestoreTransactions delivers from. A confirmed consumable leaves the record entirely.
    if (product && product->definition.type == ProductType::NonConsumable &&
        std::find(record.owned.begin(), record.owned.end(), productId) == record.owned.end()) {
        record.owned.push_back(productId);
    }
    // Should this write fail, the file still holds the transaction and the next run delivers
    // it again; the game recognises a transaction it has credited already.
    Persist();
}

void PurchaseService::RestoreTransactions(std::function<void(bool)> answer) {
    const double latency = Knobs().latencySeconds;
    if (!initialized) {
        After(latency, [answer] {
            if (answer) {
                answer(false);
            }
        });
        return;
    }
    After(latency, [this, answer] {
        // The answer comes first and the restored purchases follow in the same pump, so `true`
        // does not mean they have arrived yet.
        if (answer) {
            answer(true);
        }
        const std::vector<std::string> owned = record.owned; // the calls may change it
        for (const std::string& productId : owned) {
            record.serial += 1;
            // Each restore creates a new 'R' id that is not added to `record.held`. A restored
            // purchase left unconfirmed is therefore not repeated at the next initialization; the
            // game has to ask for another restore.
            Deliver(HeldTransaction{NewTransactionId('R', record.serial), productId,
                                    HeldTransaction::State::Approved},
                    true);
        }
    });
}

// Deferred purchases count too, though the game has not heard of them.
std::size_t PurchaseService::UnconfirmedCount() const {
    return record.held.size();
}

// False when no file is open as well as when saving fails. Approve and the pending case rely on
// this result to take back the transaction.
bool PurchaseService::Persist() {
    return file && file->Save(record);
}

// ---- The handles -----------------------------------------------------------------------

namespace {

// Shared gate for the handles. They store a number rather than a pointer, so one kept by the game
// past a restart ends in a logged error and null instead of acting on the new run.
PurchaseService* Checked(std::uint64_t session, const char* operation) {
    PurchaseService& service = PurchaseService::Get();
    if (!service.IsSession(session)) {
        engine::Log::Error(std::string("Store: ") + operation +
                           " on a store controller of an earlier run; nothing was done");
        return nullptr;
    }
    return &service;
}

} // namespace

// Gives copies, so the game's list does not follow later changes; a stale handle gets an empty
// one.
std::vector<Product> StoreController::All() const {
    const auto* service = Checked(session, "All");
    return service ? service->Products() : std::vector<Product>{};
}

std::optional<Product> StoreController::WithID(std::string_view productId) const {
    const auto* service = Checked(session, "WithID");
    if (!service) {
        return std::nullopt;
    }
    for (const auto& product : service->Products()) {
        if (product.definition.id == productId) {
            return product;
        }
    }
    return std::nullopt;
}

void StoreController::InitiatePurchase(const Product& product) {
    if (auto* service = Checked(session, "InitiatePurchase")) {
        // Only the id is taken from the game's copy; availability is looked up again in the
        // service, so an outdated copy does not matter.
        service->InitiatePurchase(product.definition.id);
    }
}

void StoreController::ConfirmPendingPurchase(const Product& product) {
    if (auto* service = Checked(session, "ConfirmPendingPurchase")) {
        // Needs the product received in ProcessPurchase: Deliver sets the transaction id on that
        // copy alone, so one obtained from All or WithID does not identify the transaction.
        service->ConfirmPendingPurchase(product.transactionID);
    }
}

void AppleExtensions::RestoreTransactions(std::function<void(bool)> answer) {
    if (auto* service = Checked(session, "RestoreTransactions")) {
        service->RestoreTransactions(std::move(answer));
    }
}

// ---- Names -------------------------------------------------------------------------------

PurchaseConfiguration& PurchaseConfiguration::AddProduct(std::string id, ProductType type) {
    // Duplicates and empty ids are accepted here and sorted out in FinishInitialization. Returning
    // the configuration allows calls to be chained.
    entries.push_back(Entry{std::move(id), type, {}});
    return *this;
}

// The map's keys must be store names as CurrentStoreName returns them. Its transparent comparison
// lets that string_view be looked up without building a string.
PurchaseConfiguration&
PurchaseConfiguration::AddProduct(std::string id, ProductType type,
                                  std::map<std::string, std::string, std::less<>> storeIds) {
    entries.push_back(Entry{std::move(id), type, std::move(storeIds)});
    return *this;
}

} // namespace services::iap
