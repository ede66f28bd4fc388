#pragma once

#include "engine/Component.h"

namespace game {

// The success screen reveals its two buttons 2 seconds (game time) after it starts.
class GameSuccessManager : public engine::Component {
public:
    static constexpr double revealSeconds = 2.0;

    engine::Ref<engine::Object> btnPlayAgain;
    engine::Ref<engine::Object> btnMainMenu;

    void Start() override;
    void ShowButton();
};

} // namespace game
