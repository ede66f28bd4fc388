#pragma once

#include "game/ui/YesNoDialog.h"

namespace game {

// The quit question: its yes button ends the application, its no button only closes it.
class QuitGameDialog : public YesNoDialog {
public:
    void Start() override;
    void Quit();
};

} // namespace game
