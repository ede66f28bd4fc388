/*
 * Awake records the component in the inherited instance handle, and the static Config reads
 * through that handle, so callers reach the configuration without holding a reference to the
 * component.
 */
#include "game/core/ConfigController.h"

#include "engine/Log.h"
#include "engine/Object.h"

namespace game {

namespace {

const auto registration = engine::Register<ConfigController>("ConfigController")
                              .Field("config", &ConfigController::config)
                              .Static("KeyPref", &ConfigController::KeyPref);

} // namespace

const GameConfig& ConfigController::Config() {
    if (ConfigController* live = instance.Get()) {
        return live->config;
    }
    engine::Log::Error("ConfigController.Config: no ConfigController is awake; reading an empty "
                       "configuration");
    // A function-local static, so the returned reference stays valid after the call.
    static const GameConfig empty{};
    return empty;
}

std::string ConfigController::KeyPref() {
    return "game_config";
}

void ConfigController::Awake() {
    if (GetObject().IsOnItsWayOut()) {
        return;
    }
    // The check on this keeps a repeated wake of the same component quiet; the handle is
    // overwritten either way.
    if (instance && instance.Get() != this) {
        engine::Log::Warning("ConfigController: another ConfigController woke at " + Path() +
                             "; it now holds the configuration");
    }
    instance = this;
}

} // namespace game
