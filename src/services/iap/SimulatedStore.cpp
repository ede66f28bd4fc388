/*
 * Drives the purchase service from the running game and shows its confirmation prompt. Awake hands
 * the listings to the service; each Update pumps it with the unscaled time and then opens or
 * closes the overlay to match whether a product is waiting. The prompt's buttons just pass an
 * answer to the service, and the overlay closes when an Update finds nothing waiting. The title
 * translator is shared by all instances, while the open prompt is held by one component.
 */
#include "services/iap/SimulatedStore.h"

#include "engine/Application.h"
#include "engine/Object.h"
#include "engine/Overlay.h"
#include "engine/Reflection.h"
#include "engine/Time.h"
#include "services/iap/PurchaseService.h"

#include <algorithm>
#include <utility>

namespace services::iap {

const bool StoreListing::registered = [] {
    engine::Register<StoreListing>("StoreListing")
        .Field("productId", &StoreListing::productId)
        .Field("title", &StoreListing::title)
        .Field("titleKey", &StoreListing::titleKey)
        .Field("price", &StoreListing::price);
    return true;
}();

namespace {

const auto storeRegistration = engine::Register<SimulatedStore>("SimulatedStore")
                                   .Field("listings", &SimulatedStore::listings)
                                   .Field("promptTemplate", &SimulatedStore::promptTemplate);

const auto promptRegistration = engine::Register<PurchasePrompt>("PurchasePrompt")
                                    .Field("title", &PurchasePrompt::title)
                                    .Field("price", &PurchasePrompt::price)
                                    .Method("Buy", &PurchasePrompt::Buy)
                                    .Method("Cancel", &PurchasePrompt::Cancel);

// Built on first use, so it can be set whatever the order of static initialization. It stays empty
// until then, which TitleShown tests for.
SimulatedStore::TitleTranslator& Translator() {
    static SimulatedStore::TitleTranslator translator;
    return translator;
}

} // namespace

void SimulatedStore::SetTitleTranslator(TitleTranslator translator) {
    Translator() = std::move(translator);
}

std::string SimulatedStore::TitleShown(const std::string& productId,
                                       const std::string& title) const {
    for (const auto& listing : listings) {
        // An empty titleKey, an unset translator or an id with no listing all end at the plain
        // title.
        if (listing.productId == productId && !listing.titleKey.empty() && Translator()) {
            return Translator()(listing.titleKey, title);
        }
    }
    return title;
}

void SimulatedStore::Awake() {
    for (const auto& listing : listings) {
        PurchaseService::Get().SetListing(listing.productId, listing.title, listing.price);
    }
}

double SimulatedStore::NextUpdateDue() const {
    const PurchaseService& service = PurchaseService::Get();
    // The overlay and the service disagree, so Update must run at once; NextDue alone could be
    // infinity here.
    if (service.Prompted().has_value() != static_cast<bool>(prompt)) {
        return 0;
    }
    // NextDue is a point in time and the result is a wait: due at 12.5 with the clock at 12.0
    // gives 0.5, and an overdue answer gives 0 rather than a negative number.
    return std::max(0.0, service.NextDue() - engine::Time::UnscaledTime());
}

void SimulatedStore::Update() {
    PurchaseService& service = PurchaseService::Get();
    // Pump goes first so that Prompted is read after the work that was due has run.
    service.Pump(engine::Time::UnscaledTime());
    const bool wanted = service.Prompted().has_value();
    if (wanted && !prompt) {
        ShowPrompt();
    } else if (!wanted && prompt) {
        engine::Overlay::Close(prompt.Get());
        prompt.Reset();
    }
}

void SimulatedStore::OnDestroy() {
    if (prompt) {
        engine::Overlay::Close(prompt.Get());
    }
}

void SimulatedStore::ShowPrompt() {
    // Update calls this right after seeing a product waiting, so the optional is dereferenced
    // below without a test.
    const auto product = PurchaseService::Get().Prompted();
    engine::Object* opened = engine::Overlay::Open(promptTemplate);
    if (!opened) {
        // The error is logged. A purchase the player was never asked about is not made.
        PurchaseService::Get().AnswerPrompt(false);
        return;
    }
    prompt = opened;
    if (auto* view = opened->GetComponent<PurchasePrompt>()) {
        if (view->title) {
            view->title->text = TitleShown(product->definition.id, product->title);
        }
        if (view->price) {
            view->price->text = product->priceText;
        }
    }
}

void PurchasePrompt::Update() {
    if (engine::Overlay::KeyDown(engine::KeyCode::Escape, GetObject())) {
        Cancel();
    }
}

void PurchasePrompt::Buy() {
    PurchaseService::Get().AnswerPrompt(true);
}

void PurchasePrompt::Cancel() {
    PurchaseService::Get().AnswerPrompt(false);
}

} // namespace services::iap
