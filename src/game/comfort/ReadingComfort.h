#pragma once
// The reading-comfort options that act on the whole game rather than on one panel, on the
// service holder: calm motion switched in the engine at start and whenever the player
// changes it.

#include "engine/Component.h"
#include "engine/Service.h"
#include "engine/Signal.h"

namespace game {

class ReadingComfort : public engine::Component, public engine::Service<ReadingComfort> {
public:
    void Awake() override;

private:
    void Follow();
    engine::Connection changed;
};

} // namespace game
