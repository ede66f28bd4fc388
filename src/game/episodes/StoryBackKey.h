#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

#include <string>

namespace game {

class StoryPanels;

// The back key in a story scene. The dialog in front takes the key first (it closes itself);
// otherwise an open history panel closes; otherwise a yes/no question asks whether to leave
// for the episode map. In the scene whose back key leads straight to another map
// (`ZevanGameManager`), `askToLeave` is off and this component leaves the key alone.
class StoryBackKey : public engine::Component {
public:
    engine::Ref<StoryPanels> panels;
    bool askToLeave = true;
    std::string leaveScene = "selectEpisode";

    void Update() override;
    // The question, also bound to the on-screen back button.
    void AskToLeave();
};

} // namespace game
