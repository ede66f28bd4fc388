/*
 * Keeps the character's dressable parts in step with the saved choices and lets the player browse,
 * buy and wear them. Enabling rebuilds the feature list from the preferences; stepping and buying
 * then take a feature index, which FeatureAt checks before Shows turns away a part with nothing to
 * display. Stepping changes only the entry in memory, while Wear writes its index to the
 * preference that the next LoadFeatures reads. Pointers into the list last only until LoadFeatures
 * rebuilds it.
 */
#include "game/wardrobe/FeatureManager.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "game/core/CurrencyController.h"
#include "game/core/PrefKeys.h"
#include "game/kit/Toast.h"
#include "game/ui/DialogController.h"
#include "game/ui/Refusal.h"
#include "services/prefs/PlainPrefs.h"
#include "services/prefs/PrefsStorage.h"

namespace game {
namespace {

const auto registration = engine::Register<FeatureManager>("FeatureManager")
                              .Field("features", &FeatureManager::features)
                              .Field("currFeature", &FeatureManager::currFeature)
                              .Field("hairParticle", &FeatureManager::hairParticle)
                              .Field("outfitParticle", &FeatureManager::outfitParticle)
                              .Field("jacketParticle", &FeatureManager::jacketParticle)
                              .Method("LoadFeatures", &FeatureManager::LoadFeatures)
                              .Method("SetCurrent", &FeatureManager::SetCurrent)
                              .Method("NextChoice", &FeatureManager::NextChoice)
                              .Method("PreviousChoice", &FeatureManager::PreviousChoice)
                              .Method("BuyOrWear", &FeatureManager::BuyOrWear);

// Searches direct children only, and the first name match decides: the result is null when no
// child matches and also when the match has no Image.
engine::Image* PartImage(engine::Object& owner, std::string_view partName) {
    for (const auto& child : owner.Children()) {
        if (child->name == partName) {
            return child->GetComponent<engine::Image>();
        }
    }
    return nullptr;
}

} // namespace

void FeatureManager::Awake() {
    instance = this;
}

void FeatureManager::OnEnable() {
    LoadFeatures();
}

void FeatureManager::LoadFeatures() {
    features.clear();
    features.reserve(youParts.size());
    // Entries follow the order of youParts, so a position in the list is also the feature index
    // that PriceOf and SlotOf expect.
    for (std::string_view part : youParts) {
        features.emplace_back(std::string(part), PartImage(GetObject(), part));
    }
    featuresLoaded = true;
    // Written here but saved with the next save: entering the wardrobe is not worth a commit.
    for (Feature& feature : features) {
        const std::string key = PrefKeys::WardrobeRoom(feature.ID);
        if (!services::PlainPrefs::HasKey(key)) {
            services::PlainPrefs::SetInt(key, feature.currIndex);
        }
        // UpdateFeature brings a saved index that is out of range back into it: with 5 choices, a
        // saved 7 shows choice 0. The stored value is not rewritten here.
        feature.currIndex = services::PlainPrefs::GetInt(key, 0);
        feature.UpdateFeature();
    }
}

void FeatureManager::SetCurrent(int index) {
    if (featuresLoaded) {
        currFeature = index;
    }
}

Feature* FeatureManager::FeatureAt(int feature, std::string_view caller) {
    if (!featuresLoaded) {
        return nullptr;
    }
    if (feature < 0 || feature >= static_cast<int>(features.size())) {
        engine::Log::Error("FeatureManager." + std::string(caller) + ": feature " +
                           std::to_string(feature) + " is not one of the " +
                           std::to_string(features.size()) + " parts");
        return nullptr;
    }
    return &features[static_cast<std::size_t>(feature)];
}

bool FeatureManager::Shows(const Feature& feature, std::string_view caller) {
    // A part without choices (or without its image) has no index to step, buy or wear: its
    // index would run on unchecked and a purchase would pay for nothing.
    if (feature.CanShow()) {
        return true;
    }
    engine::Log::Error("FeatureManager." + std::string(caller) + ": part \"" + feature.ID +
                       "\" has nothing to show; nothing changes");
    return false;
}

void FeatureManager::NextChoice(int feature) {
    Step(feature, +1, "NextChoice");
}

void FeatureManager::PreviousChoice(int feature) {
    Step(feature, -1, "PreviousChoice");
}

void FeatureManager::Step(int feature, int delta, std::string_view caller) {
    Feature* shown = FeatureAt(feature, caller);
    if (!shown || !Shows(*shown, caller)) {
        return;
    }
    // The index may leave the range until UpdateFeature wraps it: with 5 choices, a step back from
    // 0 gives -1 and then 4, and a step on from 4 gives 5 and then 0.
    shown->currIndex += delta;
    shown->UpdateFeature();
    // Tested after the wrap, so landing on choice 0 plays no effect.
    if (shown->currIndex > 0) {
        PlayParticle(feature);
    }
}

void FeatureManager::BuyOrWear(int feature) {
    Feature* shown = FeatureAt(feature, "BuyOrWear");
    if (!shown || !Shows(*shown, "BuyOrWear")) {
        return;
    }
    const int balance = CurrencyController::GetBalance(CurrencyController::DIAMONDS);
    const int price = WardrobeParts::PriceOf(feature);
    // Ownership comes before the balance test, so a bought choice, or the free choice 0, can be
    // worn with 0 diamonds.
    if (WardrobeParts::IsOwned(shown->ID, shown->currIndex)) {
        PlayParticle(feature);
        Wear(*shown);
        return;
    }
    if (balance < price) {
        RefuseAndOpenShop("FeatureManager.BuyOrWear", InPlayersLanguage(notEnoughDiamondsMessage),
                          DialogType::ShopDiamond, toastSeconds);
        return;
    }
    // The debit and the bought flag land in one transaction: a crash between them loses
    // neither the diamonds nor the choice.
    services::PrefsStorage::BatchScope batch;
    // A failed debit leaves before the bought flag is written, so nothing is owned or worn without
    // payment.
    if (!CurrencyController::DebitBalance(CurrencyController::DIAMONDS, price)) {
        return;
    }
    services::PlainPrefs::SetInt(PrefKeys::PaidWardrobeChoice(shown->ID, shown->currIndex), 1);
    services::PlainPrefs::Save();
    PlayParticle(feature);
    // The batch lives until the function returns, so the worn index is written inside it too.
    Wear(*shown);
}

void FeatureManager::Wear(const Feature& feature) {
    services::PlainPrefs::SetInt(PrefKeys::WardrobeRoom(feature.ID), feature.currIndex);
    services::PlainPrefs::Save();
}

void FeatureManager::PlayParticle(int feature) {
    engine::Ref<engine::ParticleEffect>* effect = nullptr;
    // All styles share three effects: feature 4 has slot 4 mod 3 = 1 and plays the outfit effect.
    switch (WardrobeParts::SlotOf(feature)) {
    case WardrobeParts::Hair:
        effect = &hairParticle;
        break;
    case WardrobeParts::Outfit:
        effect = &outfitParticle;
        break;
    default:
        effect = &jacketParticle;
        break;
    }
    if (*effect) {
        (*effect)->Play();
    }
}

} // namespace game
