#pragma once

#include "engine/Component.h"
#include "engine/ui/Button.h"

namespace game {

// The button base: when it starts it finds the clickable control on its own object and makes
// OnButtonClick its click listener. Subclasses replace OnButtonClick, and those that replace
// Start run this one first.
class MyButton : public engine::Component {
public:
    engine::Ref<engine::Button> button;

    void Start() override;
    virtual void OnButtonClick() {}

    // Registers the type (bases register before the types derived from them).
};

} // namespace game
