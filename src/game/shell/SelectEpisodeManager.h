#pragma once

#include "game/shell/BaseController.h"

namespace game {

// The episode map's scene controller. Its start and per-frame steps do nothing; in
// particular the scene controller's music start does not run for the map.
class SelectEpisodeManager : public BaseController {
public:
    void Start() override {}
    void Update() override {}
    double NextUpdateDue() const override { return never; }
    void RequestBanner() {}
};

} // namespace game
