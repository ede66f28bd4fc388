#pragma once

#include "engine/Component.h"
#include "engine/Service.h"

namespace game {

// The long-lived service holder. The first one to wake survives every scene load; any other
// destroys its own object as it wakes, before the services on it can register.
class GameMaster : public engine::Component, public engine::Service<GameMaster> {
public:
    void Awake() override;
};

} // namespace game
