#pragma once

#include "engine/Component.h"

namespace game {

// The episode map's start control ("MULAI BRO"): plays the newest episode the player can
// open on this map, as a press on that tile's play control would (a tile with a saved
// continuation point continues there). On a map of always-open tiles it plays the first.
class StartNewestEpisode : public engine::Component {
public:
    void OnClick();
};

} // namespace game
