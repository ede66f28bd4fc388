#pragma once

#include "engine/Component.h"
#include "engine/Service.h"
#include "game/core/GameConfig.h"

#include <string>

namespace game {

// Holds the configuration record on the service holder. The holder's copy that wakes last
// becomes `instance`, unless its object is already on its way out (a duplicate holder that
// destroys itself in its wake).
class ConfigController : public engine::Component, public engine::Service<ConfigController> {
public:
    GameConfig config;

    // The configuration of the live instance. With none (read before the holder woke, or on
    // a holder without this component) an error line is logged and an empty record, all
    // zeros and empty texts, is returned, so the caller goes on with "free" and "none".
    static const GameConfig& Config();
    // "game_config"; nothing uses it.
    static std::string KeyPref();

    void Awake() override;
};

} // namespace game
