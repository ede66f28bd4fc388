#pragma once
// The wardrobe model on the character object: the twelve parts (its direct children, named
// after the parts), the choice each shows, and buying or wearing a choice with diamonds.
// Each time it is enabled it rebuilds its features from the worn choices ("<part>_room"),
// so choices that were browsed and never worn are dropped. Stepping only changes what is
// shown; BuyOrWear (and the story's start control) make a choice the worn one.

#include "engine/Component.h"
#include "engine/ParticleEffect.h"
#include "engine/Service.h"
#include "game/localization/CodeText.h"
#include "game/wardrobe/Feature.h"
#include "game/wardrobe/WardrobeParts.h"

#include <string_view>
#include <vector>

namespace game {

class FeatureManager : public engine::Component, public engine::Service<FeatureManager> {
public:
    static constexpr CodeText notEnoughDiamondsMessage{"wardrobe_too_few_diamonds",
                                                       "Saldo Diamond tidak cukup."};
    static constexpr float toastSeconds = 2.0f;
    static constexpr const auto& youParts = WardrobeParts::youParts;

    // `instance`: the model that woke last (no check for an earlier one).

    std::vector<Feature> features; // by feature index; built when enabled
    bool featuresLoaded = false;   // false until the first LoadFeatures
    int currFeature = 0;           // the selected feature (a thumbnail highlight)
    engine::Ref<engine::ParticleEffect> hairParticle;
    engine::Ref<engine::ParticleEffect> outfitParticle;
    engine::Ref<engine::ParticleEffect> jacketParticle;

    void Awake() override;
    void OnEnable() override;

    void LoadFeatures();
    void SetCurrent(int index);
    void NextChoice(int feature);
    void PreviousChoice(int feature);
    void BuyOrWear(int feature);

    // The feature at that index, or null (with an error line naming `caller`) when the
    // features are not built or the index is not one of them.
    Feature* FeatureAt(int feature, std::string_view caller);

private:
    void Step(int feature, int delta, std::string_view caller);
    static bool Shows(const Feature& feature, std::string_view caller);
    void PlayParticle(int feature);
    void Wear(const Feature& feature);
};

} // namespace game
