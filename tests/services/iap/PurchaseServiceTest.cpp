// The simulated purchase service on its own: a recording listener, a data folder, and the
// clock moved by hand.
#include "services/iap/PurchaseService.h"

#include "engine/Application.h"
#include "engine/Log.h"
#include "services/iap/StoreController.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace services::iap;

// Turns each callback into a line of text so that the order across different callbacks can be
// compared, and keeps the delivered products for checks on their transaction ids. It gives the
// answer the test has chosen.
struct Recorder : StoreListener {
    // Null until an initialization succeeds; a test that buys through it has to initialize first.
    std::shared_ptr<StoreController> controller;
    std::shared_ptr<ExtensionProvider> extensions;
    std::vector<std::string> events;
    std::vector<Product> delivered;
    // Complete lets the store drop the transaction once the callback returns; Pending leaves it
    // held until it is confirmed. Each new recorder starts with Complete, so a test that wants
    // Pending sets it again after every Start.
    PurchaseProcessingResult answer = PurchaseProcessingResult::Complete;
    // Runs inside ProcessPurchase before the answer is returned, so it can look at the state the
    // store is in before it knows the answer, or throw in place of answering.
    std::function<void(const PurchaseEvent&)> onPurchase;

    void OnInitialized(std::shared_ptr<StoreController> c,
                       std::shared_ptr<ExtensionProvider> e) override {
        controller = std::move(c);
        extensions = std::move(e);
        events.push_back("initialized");
    }
    void OnInitializeFailed(InitializationFailureReason reason) override {
        events.push_back("init failed " + std::string(ReasonName(reason)));
    }
    // Adds nothing, so a failure appears in the events only through the overload without a
    // message.
    void OnInitializeFailed(InitializationFailureReason, const std::string&) override {}
    PurchaseProcessingResult ProcessPurchase(const PurchaseEvent& purchase) override {
        // Recorded ahead of the hook, so a delivery is listed even when the hook throws.
        delivered.push_back(purchase.purchasedProduct);
        events.push_back("purchased " + purchase.purchasedProduct.definition.id);
        if (onPurchase) {
            onPurchase(purchase);
        }
        return answer;
    }
    // Names the product by its id in the store, unlike ProcessPurchase, which uses the game's id.
    // On Android a refused "sub" therefore reads "failed sub.google".
    void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) override {
        events.push_back("failed " + product.definition.storeSpecificId + " " +
                         std::string(ReasonName(reason)));
    }
};

class PurchaseServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run side by side out of each other's
        // folders. A folder left by an earlier process with the same id is removed first.
        dir = fs::temp_directory_path() /
              ("kisah-iap-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The knobs and the platform are shared by the whole process, so they are reset before and
        // after each test; otherwise one test's settings would reach the next.
        PurchaseService::Knobs().Reset();
        engine::Application::SetPlatform(engine::RuntimePlatform::Android);
        config.AddProduct("coins100", ProductType::Consumable)
            .AddProduct("noads", ProductType::NonConsumable)
            .AddProduct("sub", ProductType::Subscription,
                        {{"AppleAppStore", "sub.apple"}, {"GooglePlay", "sub.google"}});
        // Opens the store but does not initialize it, which leaves a test free to set knobs and
        // listings first.
        Start();
    }
    void TearDown() override {
        // Closed before its folder is deleted. Some tests have closed the service already, so
        // closing twice has to work.
        Service().Close();
        PurchaseService::Knobs().Reset();
        engine::Application::SetPlatform(engine::RuntimePlatform::Android);
        fs::remove_all(dir);
    }

    static PurchaseService& Service() { return PurchaseService::Get(); }

    // A new run of the game on the same data folder, with a new listener.
    void Start() {
        // Most tests come here without closing the service, as when the game is killed: the new
        // run knows only what is in the folder. The clock and the configuration carry on.
        Service().Open(dir);
        listener = std::make_shared<Recorder>();
    }
    // One step is enough for the answer at the default latency, so a test may buy right
    // afterwards. With a longer latency the caller has to step on until the controller arrives.
    void Initialize() {
        Service().Initialize(listener, config);
        Step();
    }
    void Step(double seconds = 1.0 / 60) {
        // The pump gets the absolute time, not the step. The clock only moves forward within a
        // test, also across runs.
        clock += seconds;
        Service().Pump(clock);
    }
    void Buy(const std::string& id) {
        // Dereferences both the controller and the product, so it needs a finished initialization
        // and a configured id. Tests without these call the service's own InitiatePurchase.
        listener->controller->InitiatePurchase(*listener->controller->WithID(id));
    }
    std::vector<std::string> Take() {
        // Hands out the events since the last call and forgets them; the list of delivered
        // products is left as it is.
        auto out = listener->events;
        listener->events.clear();
        return out;
    }

    fs::path dir;
    PurchaseConfiguration config;
    std::shared_ptr<Recorder> listener;
    double clock = 0;
};

using Events = std::vector<std::string>;

TEST_F(PurchaseServiceTest, InitializationAnswersAfterTheLatencyWithTheProductsOfThisStore) {
    PurchaseService::Knobs().latencySeconds = 2;
    Service().SetListing("coins100", "100 koin", "Rp 15.000");
    Service().Initialize(listener, config);
    // The latency is 2 s: nothing may arrive at 1.9, and the next step, to 2.1, passes the mark.
    Step(1.9);
    EXPECT_TRUE(Take().empty());
    Step(0.2);
    ASSERT_EQ(Take(), Events{"initialized"});
    const auto sub = listener->controller->WithID("sub");
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->definition.storeSpecificId, "sub.google");
    EXPECT_EQ(listener->controller->WithID("coins100")->priceText, "Rp 15.000");
    // Products are looked up by the game's own id; the id in the store is no key.
    EXPECT_FALSE(listener->controller->WithID("sub.google"));

    Start();
    // Changed after the store was opened and before it is initialized, so the store id has to
    // follow the platform at initialization.
    engine::Application::SetPlatform(engine::RuntimePlatform::IPhonePlayer);
    Initialize();
    // The latency is still 2 s from above, so the single step inside Initialize is not enough.
    Step(2);
    EXPECT_EQ(listener->controller->WithID("sub")->definition.storeSpecificId, "sub.apple");
}

TEST_F(PurchaseServiceTest, AFailingInitializationNamesItsReasonAndPurchasesAreRefused) {
    PurchaseService::Knobs().initializationSucceeds = false;
    PurchaseService::Knobs().initializationFailure = InitializationFailureReason::AppNotKnown;
    Initialize();
    EXPECT_EQ(Take(), Events{"init failed AppNotKnown"});
    EXPECT_FALSE(listener->controller);
    // Goes straight to the service because there is no controller to buy through. The refusal
    // still arrives as an event on a later step.
    Service().InitiatePurchase("coins100");
    Step();
    EXPECT_EQ(Take(), Events{"failed coins100 PurchasingUnavailable"});
}

TEST_F(PurchaseServiceTest, TheNextPurchaseGoesAsTheKnobSaysAndOnlyTheNextOne) {
    struct Case {
        NextPurchase next;
        PurchaseFailureReason failure;
        Events expected;
    };
    const Case cases[] = {
        {NextPurchase::Approve, {}, {"purchased coins100"}},
        {NextPurchase::Decline, {}, {"failed coins100 PaymentDeclined"}},
        {NextPurchase::Fail,
         PurchaseFailureReason::SignatureInvalid,
         {"failed coins100 SignatureInvalid"}},
        {NextPurchase::Pending, {}, {}},
    };
    Initialize();
    Take();
    // The pending case stands last because its transaction stays held, which the count after the
    // loop relies on; the approved one was answered Complete and is gone.
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.next));
        PurchaseService::Knobs().next = c.next;
        PurchaseService::Knobs().failure = c.failure;
        Buy("coins100");
        EXPECT_TRUE(Take().empty()) << "never answered inside the call";
        Step();
        EXPECT_EQ(Take(), c.expected);
        // The knob has gone back to Approve by itself, so a setting applies to a single purchase.
        EXPECT_EQ(PurchaseService::Knobs().next, NextPurchase::Approve);
    }
    EXPECT_EQ(Service().UnconfirmedCount(), 1u) << "the pending one";
}

TEST_F(PurchaseServiceTest, PurchasesThatCannotStartFailWithTheirReason) {
    PurchaseService::Knobs().unavailable = {"noads"};
    PurchaseService::Knobs().latencySeconds = 1;
    Initialize();
    Step(1);
    Take();
    // Four requests before any step. The two that cannot start do not block coins100, which is
    // then in progress when "sub" is asked for. All four answers come in the order of the
    // requests, although the last was refused while the third was still waiting.
    Buy("noads");
    Service().InitiatePurchase("missing");
    Buy("coins100");
    Buy("sub"); // while coins100 is in progress
    Step(1);
    EXPECT_EQ(Take(),
              (Events{"failed noads ProductUnavailable", "failed missing ProductUnavailable",
                      "purchased coins100", "failed sub.google ExistingPurchasePending"}));
}

TEST_F(PurchaseServiceTest, AnUnconfirmedTransactionIsOnDiskBeforeItIsReportedAndComesBack) {
    Initialize();
    TransactionRecord onDisk;
    listener->answer = PurchaseProcessingResult::Pending;
    // Reads the file from within the callback, so it sees what was written before the listener had
    // answered.
    listener->onPurchase = [&](const PurchaseEvent&) { onDisk = TransactionFile(dir).Load(); };
    Buy("coins100");
    Step();
    ASSERT_EQ(onDisk.held.size(), 1u);
    const std::string id = listener->delivered.at(0).transactionID;
    EXPECT_EQ(onDisk.held[0].id, id);
    EXPECT_EQ(onDisk.held[0].productId, "coins100");

    // The game dies before confirming: the next run gets the same transaction again.
    Start();
    // The new recorder would answer Complete and so settle the transaction at once, leaving
    // nothing for the explicit confirmation below.
    listener->answer = PurchaseProcessingResult::Pending;
    Initialize();
    Step();
    ASSERT_EQ(listener->delivered.size(), 1u);
    EXPECT_EQ(listener->delivered[0].transactionID, id);
    listener->controller->ConfirmPendingPurchase(listener->delivered[0]);
    EXPECT_EQ(Service().UnconfirmedCount(), 0u);

    Start();
    Initialize();
    Step();
    EXPECT_TRUE(listener->delivered.empty()) << "a confirmed transaction never comes back";
}

TEST_F(PurchaseServiceTest, APendingPaymentIsDeliveredAtALaterInitializationOnly) {
    Initialize();
    PurchaseService::Knobs().next = NextPurchase::Pending;
    Buy("coins100");
    Step();
    // A second step shows that the payment is not merely a frame late: it does not arrive in this
    // run.
    Step();
    EXPECT_TRUE(listener->delivered.empty());
    EXPECT_EQ(Service().UnconfirmedCount(), 1u);
    Start();
    Initialize();
    Step();
    ASSERT_EQ(listener->delivered.size(), 1u);
    EXPECT_EQ(Service().UnconfirmedCount(), 0u) << "answered complete";
}

TEST_F(PurchaseServiceTest, TheTransactionStaysHeldWhenTheListenerThrows) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Off);
    Initialize();
    // Leaving by an exception gives no answer, and the store must treat that like Pending:
    // dropping the transaction would lose a paid purchase.
    listener->onPurchase = [](const PurchaseEvent&) { throw std::runtime_error("boom"); };
    Buy("coins100");
    Step();
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    EXPECT_EQ(Service().UnconfirmedCount(), 1u);
}

// The work due in one frame is taken off the queue before it runs: whatever a callback of
// the game throws, the rest of that frame's work still runs.
TEST_F(PurchaseServiceTest, ACallbackThatThrowsAnythingDropsNothingElseDue) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Off);
    // The int is there because it does not derive from std::exception: a handler for that type
    // alone would let it through.
    const std::vector<std::pair<const char*, std::function<void()>>> throws{
        {"a std::exception", [] { throw std::runtime_error("boom"); }},
        {"an int", [] { throw 42; }},
    };
    for (const auto& [kind, doThrow] : throws) {
        int answered = 0;
        // Queued ahead of the counting callback and due in the same frame, so the throw comes
        // while the other one is still waiting its turn.
        Service().RestoreTransactions([doThrow = doThrow](bool) { doThrow(); });
        Service().RestoreTransactions([&answered](bool) { ++answered; });
        EXPECT_NO_THROW(Step(PurchaseService::Knobs().latencySeconds)) << kind;
        Step();
        // Exactly one: the callback was neither lost with the throw nor run again by the extra
        // step.
        EXPECT_EQ(answered, 1) << kind;
    }
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
}

TEST_F(PurchaseServiceTest, ThePromptWaitsForThePlayer) {
    PurchaseService::Knobs().prompt = true;
    Service().SetListing("coins100", "100 koin", "Rp 15.000");
    Initialize();
    Take();
    Buy("coins100");
    // Far longer than a purchase takes otherwise, so only the player's answer can end the wait.
    Step(10);
    EXPECT_TRUE(Take().empty());
    ASSERT_TRUE(Service().Prompted());
    EXPECT_EQ(Service().Prompted()->priceText, "Rp 15.000");
    Service().AnswerPrompt(false);
    EXPECT_FALSE(Service().Prompted());
    Step();
    EXPECT_EQ(Take(), Events{"failed coins100 UserCancelled"});

    Buy("coins100");
    // Answered directly after the purchase with no step between; the result still waits for the
    // next step.
    Service().AnswerPrompt(true);
    Step();
    EXPECT_EQ(Take(), Events{"purchased coins100"});
}

TEST_F(PurchaseServiceTest, RestoreAnswersAndDeliversTheNonConsumablesBoughtBefore) {
    Initialize();
    listener->extensions->GetAppleExtensions().RestoreTransactions(
        [this](bool ok) { listener->events.push_back(ok ? "restore true" : "restore false"); });
    Buy("noads");
    Buy("coins100"); // refused: noads is in progress
    Step();
    Buy("coins100");
    Step();
    Take();
    Start();
    // Starts as true so that the refusal, which passes false, can be told from a callback that
    // never ran.
    bool answered = true;
    // Not initialized in this run yet: the store cannot be reached.
    Service().RestoreTransactions([&](bool ok) { answered = ok; });
    Initialize();
    EXPECT_FALSE(answered);
    listener->extensions->GetAppleExtensions().RestoreTransactions(
        [this](bool ok) { listener->events.push_back(ok ? "restore true" : "restore false"); });
    Step();
    // The restore reports success before the products come. Only noads returns, from what the
    // first run left in the folder; coins100 was bought too but is a consumable.
    EXPECT_EQ(Take(), (Events{"initialized", "restore true", "purchased noads"}));
    EXPECT_EQ(Service().UnconfirmedCount(), 0u);
}

TEST_F(PurchaseServiceTest, ADamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
    // The service is closed before the file is overwritten with JSON that breaks off in the
    // middle; the next open has to deal with it.
    Service().Close();
    { std::ofstream(dir / TransactionFile::fileName) << "{\"format\": 1, \"serial\": "; }
    engine::Log::SetConsoleLevel(engine::LogLevel::Off);
    const auto mark = engine::Log::LastSequence();
    Start();
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    EXPECT_EQ(Service().UnconfirmedCount(), 0u);
    bool logged = false;
    for (const auto& line : engine::Log::Since(mark)) {
        logged |=
            line.level == engine::LogLevel::Error && line.text.find("damaged") != std::string::npos;
    }
    EXPECT_TRUE(logged);
    int aside = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        // Adds the bool as 0 or 1, which counts the files whose name starts with the prefix.
        aside += entry.path().filename().string().starts_with("store-transactions.json.damaged-");
    }
    EXPECT_EQ(aside, 1);
    Initialize();
    Buy("coins100");
    Step();
    EXPECT_EQ(listener->delivered.size(), 1u) << "the store works on a new file";
}

// Hand-edited transaction records: the store delivers only what it issued and signed.
class HandEditedTransactionsTest : public PurchaseServiceTest {
protected:
    // A purchase the game has not confirmed yet, as the store wrote it; the store closed.
    std::string HoldOnePurchase() {
        // Needs an open store with no deliveries so far, as it returns the first one. Answering
        // Pending keeps the transaction in the file, and closing the store leaves the file free to
        // be edited.
        Initialize();
        listener->answer = PurchaseProcessingResult::Pending;
        Buy("coins100");
        Step();
        const std::string id = listener->delivered.at(0).transactionID;
        Service().Close();
        return id;
    }
    fs::path File() const { return dir / TransactionFile::fileName; }
    nlohmann::json ReadJson() const { return nlohmann::json::parse(std::ifstream(File())); }
    void WriteJson(const nlohmann::json& doc) const { std::ofstream(File()) << doc.dump(1); }
    // The ids delivered by a new run of the game, and whether a warning named the file.
    std::vector<std::string>
    DeliveredByANewRun(bool& warned,
                       PurchaseProcessingResult answer = PurchaseProcessingResult::Complete) {
        engine::Log::SetConsoleLevel(engine::LogLevel::Off);
        // Only lines logged after this mark count, so warnings of earlier runs are not taken for
        // this one's.
        const auto mark = engine::Log::LastSequence();
        Start();
        listener->answer = answer;
        Initialize();
        Step();
        engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
        warned = false;
        for (const auto& line : engine::Log::Since(mark)) {
            // Errors count as well as warnings, but the line has to contain the full path of the
            // file.
            warned |= line.level >= engine::LogLevel::Warning &&
                      line.text.find(File().string()) != std::string::npos;
        }
        std::vector<std::string> ids;
        for (const Product& product : listener->delivered) {
            ids.push_back(product.transactionID);
        }
        return ids;
    }
    int KeptAside() const {
        // Counts whatever has piled up in the folder, so a test that expects one copy per edit
        // needs a new folder each time.
        int kept = 0;
        for (const auto& entry : fs::directory_iterator(dir)) {
            kept +=
                entry.path().filename().string().starts_with("store-transactions.json.damaged-");
        }
        return kept;
    }
};

TEST_F(HandEditedTransactionsTest, OnlyTransactionsTheStoreIssuedAndSignedAreDelivered) {
    using nlohmann::json;
    // One edit made to a file that holds a single genuine transaction, and whether that
    // transaction should still be delivered afterwards.
    struct Case {
        const char* name;
        std::function<void(json& doc, const std::string& held)> edit;
        bool heldSurvives; // the genuine transaction is still delivered
    };
    const Case cases[] = {
        {"a whole file written by hand",
         [](json& doc, const std::string&) {
             doc = {{"format", 1},
                    {"serial", 0},
                    {"transactions",
                     {{{"id", "X1"}, {"product", "coins100"}, {"state", "approved"}},
                      {{"id", "X2"}, {"product", "coins100"}, {"state", "approved"}}}},
                    {"owned", json::array()}};
         },
         false},
        {"an unsigned transaction added",
         [](json& doc, const std::string&) {
             // The serial is raised to match the number in the added id, so that the missing
             // signature is what gives the entry away.
             doc["serial"] = 2;
             doc["transactions"].push_back(
                 {{"id", "T000002-0badf00d"}, {"product", "coins100"}, {"state", "approved"}});
         },
         true},
        {"a signature copied onto another id",
         [](json& doc, const std::string&) {
             // The copy carries a genuine signature and differs only in its id, so it is refused
             // only if the signature covers the id.
             json copy = doc["transactions"][0];
             copy["id"] = "T000002-0badf00d";
             doc["serial"] = 2;
             doc["transactions"].push_back(copy);
         },
         true},
        {"the product of a signed transaction changed",
         [](json& doc, const std::string&) { doc["transactions"][0]["product"] = "noads"; }, false},
        {"a non-consumable added to what was bought",
         [](json& doc, const std::string&) {
             // Gives the new entry the shape of those already in the list, a plain string or an
             // object with a product field; in an empty list it is a plain string.
             doc["owned"].push_back(doc["owned"].empty() ? json("noads") : doc["owned"][0]);
             if (doc["owned"].back().is_object()) {
                 doc["owned"].back()["product"] = "noads";
             } else {
                 doc["owned"].back() = "noads";
             }
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets an empty folder: the count of kept files and the delivered ids must come
        // from its own edit alone.
        fs::remove_all(dir);
        fs::create_directories(dir);
        Start();
        const std::string held = HoldOnePurchase();
        json doc = ReadJson();
        c.edit(doc, held);
        WriteJson(doc);

        bool warned = false;
        const auto delivered = DeliveredByANewRun(warned);
        EXPECT_EQ(delivered,
                  c.heldSurvives ? std::vector<std::string>{held} : std::vector<std::string>{});
        EXPECT_TRUE(warned) << "a warning names the file";
        EXPECT_EQ(KeptAside(), 1) << "the file as it was is kept";
        bool restored = false;
        listener->extensions->GetAppleExtensions().RestoreTransactions([](bool) {});
        Step();
        // Looks through the deliveries from the start of the run as well as those after the
        // restore, so noads is noticed whichever way it came.
        for (const Product& product : listener->delivered) {
            restored |= product.definition.id == "noads";
        }
        EXPECT_FALSE(restored) << "nothing bought by hand is restored";
        Service().Close();
    }
}

TEST_F(HandEditedTransactionsTest, RecordsOfTheEarlierFormatAreSignedOnceAtTheFirstStart) {
    Service().Close();
    // Without the key file the folder looks like one in which nothing was ever signed, and only
    // then are unsigned records taken over.
    fs::remove(dir / TransactionFile::keyFileName); // an install from before the store signed
    const std::string earlier = R"({"format": 1, "serial": 1, "owned": [],
        "transactions": [{"id": "T000001-0a0b0c0d", "product": "coins100", "state": "approved"}]})";
    std::ofstream(File()) << earlier;
    bool warned = false;
    // Keeps the transaction held through both runs, so that the second has something to deliver
    // from the file the first one signed.
    const auto pending = PurchaseProcessingResult::Pending;
    EXPECT_EQ(DeliveredByANewRun(warned, pending), std::vector<std::string>{"T000001-0a0b0c0d"})
        << "a purchase held before the upgrade is not stranded";
    EXPECT_FALSE(warned);
    Service().Close();
    // A missing field reads as empty here, so the check fails both for no signature and for a
    // blank one.
    EXPECT_FALSE(ReadJson()["transactions"][0].value("signature", "").empty()) << "signed at once";
    EXPECT_EQ(DeliveredByANewRun(warned, pending), std::vector<std::string>{"T000001-0a0b0c0d"});
    Service().Close();

    // Once the store signs, a file of the earlier format is a hand-made one.
    std::ofstream(File()) << earlier;
    // The same text that was accepted above is refused now; the difference is that the folder has
    // been through a signing run.
    EXPECT_TRUE(DeliveredByANewRun(warned).empty());
    EXPECT_TRUE(warned);
}

TEST_F(HandEditedTransactionsTest, AKeyFromTheSettingSignsInsteadOfTheKeyFile) {
    Service().Close();
    fs::remove(dir / TransactionFile::keyFileName);
    const std::string keyA(64, 'a');
    // Opened directly because Start passes no key. The listener from SetUp is still unused and
    // serves this run.
    Service().Open(dir, keyA);
    Initialize();
    listener->answer = PurchaseProcessingResult::Pending;
    Buy("coins100");
    Step();
    Service().Close();
    EXPECT_FALSE(fs::exists(dir / TransactionFile::keyFileName)) << "no key file is made";

    // Another key (the file copied to another install, or the setting changed) signs nothing
    // that is in the file: it is kept aside, not delivered.
    Service().Open(dir, std::string(64, 'b'));
    // Replaced by hand, as Start is not used here. The old recorder already lists one delivery,
    // which would spoil the check for none.
    listener = std::make_shared<Recorder>();
    engine::Log::SetConsoleLevel(engine::LogLevel::Off);
    Initialize();
    Step();
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    EXPECT_TRUE(listener->delivered.empty());
    EXPECT_EQ(KeptAside(), 1);
}

TEST_F(HandEditedTransactionsTest, ACutFileFallsBackToTheGenerationBeforeIt) {
    Initialize();
    listener->answer = PurchaseProcessingResult::Pending;
    Buy("coins100");
    Step();
    const std::string held = listener->delivered.at(0).transactionID;
    // The second purchase makes the store write the file again, so the generation before the last
    // one already contains the held transaction.
    listener->answer = PurchaseProcessingResult::Complete;
    Buy("coins100");
    Step();
    const std::string confirmed = listener->delivered.at(1).transactionID;
    Service().Close();
    // Half the file is no longer complete JSON, so the store cannot read it and has to turn to the
    // earlier generation.
    fs::resize_file(File(), fs::file_size(File()) / 2);

    bool warned = false;
    const auto delivered = DeliveredByANewRun(warned);
    // Searches for the held id instead of comparing the whole list, since the earlier generation
    // may also date from before the second purchase was settled.
    EXPECT_NE(std::find(delivered.begin(), delivered.end(), held), delivered.end())
        << "the held purchase comes back";
    EXPECT_TRUE(warned);
    EXPECT_EQ(KeptAside(), 1) << "the cut file is kept";
    (void)confirmed; // may come back too: the game knows it credited it
}

TEST_F(PurchaseServiceTest, HandlesOfAnEarlierRunRefuseToAct) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Off);
    Initialize();
    // This copy keeps the first run's controller alive after Start has replaced the listener.
    auto old = listener->controller;
    Start();
    Initialize();
    // The old handle can still look products up, but a purchase through it must not reach the new
    // run, even though both runs use the same service object.
    old->InitiatePurchase(*old->WithID("coins100"));
    Step();
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    EXPECT_TRUE(listener->delivered.empty());
}

} // namespace
