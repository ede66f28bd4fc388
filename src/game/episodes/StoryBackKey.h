#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "game/localization/CodeText.h"

#include <string>

namespace game {

class StoryPanels;

// The back key in a story scene. The dialog in front takes the key first (it closes itself);
// otherwise an open history panel closes; otherwise a yes/no question asks whether to leave
// for the episode map. In the scene whose back key leads straight to another map
// (`ZevanGameManager`), `askToLeave` is off and this component leaves the key alone.
class StoryBackKey : public engine::Component {
public:
    static constexpr CodeText leaveTitle{"story_leave_title", "Keluar dari cerita?"};
    static constexpr CodeText leaveQuestion{
        "story_leave_question", "Kembali ke peta episode. Kamu lanjut dari titik simpan terakhir."};

    engine::Ref<StoryPanels> panels;
    bool askToLeave = true;
    std::string leaveScene = "selectEpisode";

    void Update() override;
    double NextUpdateDue() const override { return never; } // acts on a key only
    // The question, also bound to the on-screen back button.
    void AskToLeave();
};

} // namespace game
