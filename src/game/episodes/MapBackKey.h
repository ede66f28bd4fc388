#pragma once

#include "engine/Component.h"

#include <string>

namespace game {

// The back key on an episode map: a dialog in front takes it (and closes itself); with none
// open, the map returns to `backScene`. It sits on the map's controller object, ahead of the
// dialog root in tree order, so it looks before any dialog has reacted to the key.
class MapBackKey : public engine::Component {
public:
    std::string backScene = "mainMenu";

    void Update() override;
};

} // namespace game
