#pragma once

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

// An always-open episode tile: it records the chosen episode and opens "scene_zevan", or, on
// the tile of episode `storeTileIndex`, the game's own page in the app store (the link prefix
// followed by the configured package id), staying on the map.
class WorldItemOpen : public engine::Component {
public:
    static constexpr const char* sceneName = "scene_zevan";

    engine::Ref<engine::Component> itemName;
    engine::Ref<engine::Image> play;
    engine::Ref<engine::Button> button;
    const engine::Sprite* playUnactive = nullptr;
    const engine::Sprite* playLoading = nullptr;
    engine::Ref<engine::Text> subWorldName;
    int world = 0;
    int subWorld = 0;
    // Content settings of the store link.
    int storeTileIndex = 5;
    std::string storeLink = "market://details?id=";

    void Start() override;

    static void SetColorAlpha(engine::Component* graphic, float alpha);
    void OnButtonClick();
};

} // namespace game
