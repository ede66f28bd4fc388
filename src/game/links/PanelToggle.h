#pragma once

#include "engine/Component.h"

namespace game {

// Shows and hides a panel from content bindings (a close button, an "open" button).
class PanelToggle : public engine::Component {
public:
    engine::Ref<engine::Object> panel;

    void Show();
    void Hide();
};

} // namespace game
