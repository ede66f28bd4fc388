#pragma once

#include "engine/Component.h"

namespace game {

// The first scene of the build: shows for 3 seconds of game time, then opens the main menu.
class SplashScript : public engine::Component {
public:
    static constexpr double showSeconds = 3.0;

    void Start() override;

private:
    engine::Routine GoToLoading();
};

} // namespace game
