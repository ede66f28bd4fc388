#pragma once

#include "engine/Component.h"
#include "engine/ui/Text.h"

namespace game {

// The loading label of a loading panel: hides the start control and says "Loading...". It
// loads nothing itself; the scene index is not used.
class LevelLoader : public engine::Component {
public:
    static constexpr const char* loadingText = "Loading...";

    engine::Ref<engine::Object> playBtn;
    engine::Ref<engine::Text> progressText;

    void LoadLevel(int sceneIndex);
};

} // namespace game
