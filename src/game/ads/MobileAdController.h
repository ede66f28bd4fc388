#pragma once
// Interstitials on a game-time timer while the player is in a story: every `period` seconds
// of game time, the first after 200, it asks CUtils::ShowInterstitialAd, whose wall-clock
// gate lets at most one attempt per `adPeriod` through. An episode whose video ads the player
// removed gets none, and its timer stands still meanwhile. The due time moves on by one
// period from the old due time, so a controller that starts late catches up frame by frame
// (the gate keeps that to one ad).

#include "engine/Component.h"

namespace game {

class MobileAdController : public engine::Component {
public:
    float period = 200;

    void Update() override;
    double NextUpdateDue() const override;

    float NextActionTime() const { return nextActionTime; }

private:
    float nextActionTime = 200;
};

} // namespace game
