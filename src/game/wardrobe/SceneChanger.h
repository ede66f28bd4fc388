#pragma once
// The wardrobe's start control: every shown choice must be owned. The first part that is not
// owned is named in a toast and the diamond shop opens; otherwise the twelve shown choices
// become the worn ones and the chosen episode's story scene loads ("currentWorld" 5 loads
// "scene6").

#include "engine/Component.h"
#include "game/localization/CodeText.h"
#include "game/wardrobe/WardrobeParts.h"

#include <array>
#include <string>
#include <string_view>

namespace game {

class SceneChanger : public engine::Component {
public:
    static constexpr const auto& youParts = WardrobeParts::youParts;
    static constexpr float toastSeconds = 2.0f;
    // By feature index: what the player still has to buy.
    static constexpr std::array<CodeText, WardrobeParts::featureCount> refusals{{
        {"wardrobe_buy_hair", "Harap membeli gaya rambut baru dengan diamond"},
        {"wardrobe_buy_outfit", "Harap membeli outfit baru dengan diamond"},
        {"wardrobe_buy_accessory", "Harap membeli aksesoris dengan diamond"},
        {"wardrobe_buy_hair_jersey", "Harap membeli rambut jersey baru dengan diamond"},
        {"wardrobe_buy_outfit_jersey", "Harap membeli outfit jersey baru dengan diamond"},
        {"wardrobe_buy_accessory_jersey", "Harap membeli aksesoris jersey dengan diamond"},
        {"wardrobe_buy_hair_home", "Harap membeli rambut Home baru dengan diamond"},
        {"wardrobe_buy_outfit_home", "Harap membeli outfit Home baru dengan diamond"},
        {"wardrobe_buy_accessory_home", "Harap membeli aksesoris Home dengan diamond"},
        {"wardrobe_buy_hair_school", "Harap membeli rambut School baru dengan diamond"},
        {"wardrobe_buy_outfit_school", "Harap membeli outfit School baru dengan diamond"},
        {"wardrobe_buy_accessory_school", "Harap membeli aksesoris School dengan diamond"},
    }};

    void SceneStory();

    // "scene" + (currentWorld + 1): the story scene of the chosen episode.
    static std::string StorySceneName(int currentWorld);
};

} // namespace game
