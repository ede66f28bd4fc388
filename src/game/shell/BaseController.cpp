#include "game/shell/BaseController.h"

#include "engine/Engine.h"
#include "game/audio/Music.h"
#include "game/shell/GameMaster.h"

namespace game {
namespace {

const auto registration = engine::Register<BaseController>("BaseController")
                              .Field("gameMaster", &BaseController::gameMaster)
                              .Field("music", &BaseController::music);

} // namespace

void BaseController::Awake() {
    // The copy registers itself in its own wake, which runs inside Instantiate.
    if (!GameMaster::instance && gameMaster) {
        engine::Instantiate(gameMaster.name);
    }
}

void BaseController::Start() {
    StartMusic();
}

void BaseController::StartMusic() {
    if (Music* player = Music::Require("BaseController")) {
        player->Play(music);
    }
}

} // namespace game
