#include "game/shell/GameMaster.h"

#include "engine/Engine.h"
#include "engine/ProcessState.h"

namespace game {

engine::Ref<GameMaster> GameMaster::instance;

namespace {

const auto registration = engine::Register<GameMaster>("GameMaster");
const bool resetRegistered = engine::ProcessState::OnReset([] { GameMaster::instance.Reset(); });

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
