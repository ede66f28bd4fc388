#pragma once

#include "engine/Component.h"

namespace game {

// The back key of the story scenes that belong to the Zevan map: it opens that map at once,
// with no dialog, no delay and no save, also while a dialog is open.
class ZevanGameManager : public engine::Component {
public:
    static constexpr const char* backScene = "selectEpisodeZevan";

    void Update() override;
    double NextUpdateDue() const override { return never; } // acts on a key only
};

} // namespace game
