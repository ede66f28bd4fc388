#pragma once
// The in-process purchase service the game buys through: a store simulated closely enough
// that the game's purchase code meets the situations of a real one.
//
// - Products are registered by id and type (with per-store ids); initialization answers the
//   listener with a store controller and extension access, or with a failure reason.
// - A purchase is answered later, never from inside the call: a completion (ProcessPurchase)
//   or a failure. The answer comes after the latency, counted on the unscaled clock that
//   Pump is given, so headless runs are deterministic.
// - Like a real store it keeps every transaction the game has not confirmed in its own file
//   in the data folder (TransactionFile), written before it reports, and delivers those again
//   at the next initialization. A confirmed transaction is never delivered again.
// - A purchase can wait on a confirmation prompt (product, price, buy / cancel), which the
//   window shows; headless the knobs alone decide.
//
// One service per run of the game: Open at the start, Close at the end (a crash simply never
// closes it; the file already holds everything). Everything runs on the main thread.

#include "services/iap/StoreKnobs.h"
#include "services/iap/StoreListener.h"
#include "services/iap/StoreTypes.h"
#include "services/iap/TransactionFile.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace services::iap {

class PurchaseService {
public:
    static PurchaseService& Get();
    // Survive restarts of the game: they are the store's, not the game's.
    static StoreKnobs& Knobs();

    // Reads the transaction file of dataDir. Ends whatever the previous run left. keyHex: the
    // store's signing secret from a setting; without it the store keeps its own key file.
    void Open(const std::filesystem::path& dataDir,
              std::optional<std::string> keyHex = std::nullopt);
    void Close();
    bool IsOpen() const { return file.has_value(); }

    // Starts initialization; the listener is answered after the latency. A listener that is
    // gone by then is not called (its deliveries wait for the next initialization).
    void Initialize(std::weak_ptr<StoreListener> listener, const PurchaseConfiguration& config);
    // Runs everything that is due at `unscaledNow`. Called once per frame.
    void Pump(double unscaledNow);
    // The unscaled time at which the next answer is due; infinity when none waits.
    double NextDue() const;

    // The store listing: what the prompt shows for a product.
    void SetListing(const std::string& productId, std::string title, std::string priceText);

    // The product waiting on the confirmation prompt, if any.
    std::optional<Product> Prompted() const;
    // The player's answer on the prompt: buy goes on as the knobs say, cancel fails the
    // purchase as cancelled by the user.
    void AnswerPrompt(bool buy);

    // Transactions held and not confirmed (approved or deferred).
    std::size_t UnconfirmedCount() const;
    const TransactionRecord& Record() const { return record; }
    bool IsInitialized() const { return initialized; }
    // "AppleAppStore" on Apple platforms, "GooglePlay" elsewhere.
    static std::string_view CurrentStoreName();

    // Used through StoreController / AppleExtensions.
    bool IsSession(std::uint64_t id) const { return IsOpen() && id == session; }
    std::vector<Product> Products() const { return products; }
    void InitiatePurchase(const std::string& productId);
    void ConfirmPendingPurchase(const std::string& transactionId);
    void RestoreTransactions(std::function<void(bool)> answer);

private:
    struct Timed {
        double due = 0;
        std::uint64_t order = 0;
        std::function<void()> work;
    };
    enum class Stage { None, Prompting, Deciding };

    void After(double seconds, std::function<void()> work);
    void FinishInitialization(const PurchaseConfiguration& config);
    void Decide();
    void Fail(const std::string& productId, PurchaseFailureReason reason);
    void Approve(const std::string& productId);
    void Deliver(const HeldTransaction& held, bool restored);
    void Forget(const std::string& transactionId);
    bool Persist();
    std::optional<Product> Find(const std::string& productId) const;
    std::shared_ptr<StoreListener> Listener() const { return listener.lock(); }

    std::optional<TransactionFile> file;
    TransactionRecord record;
    std::uint64_t session = 0;
    double now = 0;
    std::uint64_t nextOrder = 0;
    std::vector<Timed> timed;

    std::weak_ptr<StoreListener> listener;
    bool initializing = false;
    bool initialized = false;
    std::vector<Product> products;
    std::vector<std::string> deliveredThisRun; // awaiting the game's confirmation
    std::vector<std::string> restoredThisRun;  // restored deliveries, never held

    struct Listing {
        std::string title;
        std::string priceText;
    };
    std::vector<std::pair<std::string, Listing>> listings;

    Stage stage = Stage::None;
    std::string purchasing; // the product of the purchase in progress
};

} // namespace services::iap
