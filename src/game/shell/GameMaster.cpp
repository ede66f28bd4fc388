/*
 * Claims the service slot if it is empty; a later copy returns before DontDestroyOnLoad, so only
 * the holder is kept.
 */
#include "game/shell/GameMaster.h"

#include "engine/Engine.h"

namespace game {

namespace {

const auto registration = engine::Register<GameMaster>("GameMaster");

} // namespace

void GameMaster::Awake() {
    if (!instance) {
        instance = this;
    } else if (instance.Get() != this) {
        engine::Destroy(&GetObject());
        return;
    }
    engine::DontDestroyOnLoad(&GetObject());
}

} // namespace game
