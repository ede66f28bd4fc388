#pragma once

#include "engine/Component.h"

#include <string>
#include <vector>

namespace game {

// The back key on a screen without a back control of its own (the menu, the episode maps, the
// wardrobe, the ending screens). Whatever is in front takes the key first: an open dialog
// closes itself, an open panel of `panels` (the last active one in the list) is hidden. With
// nothing in front the screen answers: `askToQuit` shows the quit question, otherwise
// `backScene` loads. It sits ahead of the dialog root in tree order (the scene's first object,
// or a map's controller), so it looks before any dialog has reacted to the key.
class BackKey : public engine::Component {
public:
    std::string backScene;
    bool askToQuit = false;
    std::vector<engine::Ref<engine::Object>> panels;

    void Update() override;
    double NextUpdateDue() const override { return never; } // acts on a key only

private:
    bool HidePanelInFront();
};

} // namespace game
