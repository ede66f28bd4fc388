#pragma once

#include "engine/Component.h"

namespace game {

// The success screen reveals its buttons 2 seconds (game time) after it starts: play again,
// the main menu and, beside those, on to the episode map, where the next episode stands open.
// Reaching it finishes the episode: its continuation point and the resume block are
// forgotten (a game over keeps both), so its tile reads as finished and play again starts the
// episode from its opening.
class GameSuccessManager : public engine::Component {
public:
    static constexpr double revealSeconds = 2.0;

    engine::Ref<engine::Object> btnPlayAgain;
    engine::Ref<engine::Object> btnMainMenu;
    engine::Ref<engine::Object> btnNextEpisode;

    void Start() override;
    void ShowButton();

private:
    static void ForgetFinishedEpisode();
};

} // namespace game
