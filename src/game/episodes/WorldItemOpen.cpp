/*
 * Runs a map tile that has no lock: it finds its place at start and acts on a tap. The tap first
 * records the choice in GameState and in the preferences, then either opens the store page or
 * loads the one fixed scene. Both outcomes therefore leave the same record behind, and both depend
 * on the position worked out in Start.
 */
#include "game/episodes/WorldItemOpen.h"

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "game/core/ConfigController.h"
#include "game/core/GameState.h"
#include "game/core/PrefKeys.h"
#include "game/episodes/TilePosition.h"
#include "services/prefs/PlainPrefs.h"

namespace game {
namespace {

const auto registration = engine::Register<WorldItemOpen>("WorldItemOpen")
                              .Field("itemName", &WorldItemOpen::itemName)
                              .Field("play", &WorldItemOpen::play)
                              .Field("button", &WorldItemOpen::button)
                              .Field("playUnactive", &WorldItemOpen::playUnactive)
                              .Field("playLoading", &WorldItemOpen::playLoading)
                              .Field("subWorldName", &WorldItemOpen::subWorldName)
                              .Field("world", &WorldItemOpen::world)
                              .Field("subWorld", &WorldItemOpen::subWorld)
                              .Field("storeTileIndex", &WorldItemOpen::storeTileIndex)
                              .Field("storeLink", &WorldItemOpen::storeLink)
                              .Method("OnButtonClick", &WorldItemOpen::OnButtonClick);

} // namespace

void WorldItemOpen::SetColorAlpha(engine::Component* graphic, float alpha) {
    SetGraphicAlpha(graphic, alpha);
}

void WorldItemOpen::Start() {
    // This replaces any world and subWorld set in the content, so moving a tile in the tree
    // changes its episode.
    const TilePosition position = TilePosition::Of(GetObject());
    world = position.world;
    subWorld = position.subWorld;
    if (button) {
        button->AddListener(this, [this] { OnButtonClick(); });
    }
}

void WorldItemOpen::OnButtonClick() {
    engine::Log::Info("World Clicked");
    if (play) {
        play->SetSprite(playLoading);
    }
    GameState::currentWorld = world;
    GameState::currentSubWorld = subWorld;
    GameState::currentSubWorldName = subWorldName ? subWorldName->text : std::string();
    services::PlainPrefs::SetInt(PrefKeys::CURRENT_WORLD, world);
    services::PlainPrefs::Save();
    // Only the episode number is compared. With the default of 5, every tile in the sixth group
    // leads to the store, whatever its subWorld.
    if (world == storeTileIndex) {
        const std::string& packageId = ConfigController::Config().androidPackageID;
        // Without an id the link would name no listing, so nothing is opened; the choice has
        // already been saved by then.
        if (packageId.empty()) {
            engine::Log::Error("WorldItemOpen: no package id is configured for the store link");
            return;
        }
        engine::Application::OpenURL(storeLink + packageId);
        return;
    }
    // The scene is the same for all other tiles, so the values stored above are what tell it which
    // one was tapped.
    engine::SceneManager::LoadScene(sceneName);
}

} // namespace game
