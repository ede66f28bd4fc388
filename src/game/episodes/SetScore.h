#pragma once

#include "engine/Component.h"
#include "engine/Service.h"
#include "engine/Signal.h"
#include "engine/ui/Text.h"

namespace game {

// The main menu's two status lines: the stage of the relationship reached at the high score
// and at the current score, in the saved language. Every refresh also recounts the episodes
// opened by progress into "unlockedWorld" (the map reads it) and repairs two high scores left
// by an older numbering of the levels (210 is level 55, 193 is level 36).
class SetScore : public engine::Component, public engine::Service<SetScore> {
public:
    engine::Ref<engine::Text> hiScoreLevelLabel;
    engine::Ref<engine::Text> currScoreLevelLabel;

    void Awake() override;
    void Start() override;

    void refreshScore();
    // Recounts "unlockedWorld" from "HiScoreLevel" (repairing the high scores of an older
    // numbering of the levels) and answers the high score. The menu does it when its lines
    // are drawn, the maps when they start, so an episode opened by an ending is open on the
    // map however the player gets there.
    static int RecountProgress();

private:
    engine::Connection languageRedressed;
};

} // namespace game
