/*
 * Starts the story from the wardrobe in two passes over the parts: the first only checks
 * ownership, the second stores the shown choices. No preference is written unless the whole first
 * pass succeeds, and the save comes before the scene load.
 */
#include "game/wardrobe/SceneChanger.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "game/core/PrefKeys.h"
#include "game/kit/Toast.h"
#include "game/ui/DialogController.h"
#include "game/ui/Refusal.h"
#include "game/wardrobe/FeatureManager.h"
#include "services/prefs/PlainPrefs.h"

namespace game {
namespace {

const auto registration =
    engine::Register<SceneChanger>("SceneChanger").Method("SceneStory", &SceneChanger::SceneStory);

} // namespace

std::string SceneChanger::StorySceneName(int currentWorld) {
    // Widened before the addition, so the largest int does not overflow.
    return "scene" + std::to_string(static_cast<long long>(currentWorld) + 1);
}

void SceneChanger::SceneStory() {
    FeatureManager* model = FeatureManager::Get();
    // The size check lets both loops below index the features, youParts and refusals with one
    // number.
    if (!model || !model->featuresLoaded ||
        model->features.size() != static_cast<std::size_t>(WardrobeParts::featureCount)) {
        engine::Log::Error("SceneChanger.SceneStory: no wardrobe model with twelve parts; the "
                           "story does not start");
        return;
    }
    const auto& features = model->features;
    // The lowest unowned index wins: with parts 0 and 2 both unowned, only the message for 0
    // appears.
    for (int feature = 0; feature < WardrobeParts::featureCount; ++feature) {
        if (!WardrobeParts::IsOwned(youParts[feature], features[feature].currIndex)) {
            RefuseAndOpenShop("SceneChanger.SceneStory", InPlayersLanguage(refusals[feature]),
                              DialogType::ShopDiamond, toastSeconds);
            return;
        }
    }
    for (int feature = 0; feature < WardrobeParts::featureCount; ++feature) {
        services::PlainPrefs::SetInt(PrefKeys::WardrobeRoom(youParts[feature]),
                                     features[feature].currIndex);
    }
    services::PlainPrefs::Save();
    const int world = services::PlainPrefs::GetInt(PrefKeys::CURRENT_WORLD, 0);
    engine::SceneManager::LoadScene(StorySceneName(world));
}

} // namespace game
