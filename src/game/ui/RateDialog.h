#pragma once

#include "game/ui/YesNoDialog.h"

namespace game {

// The rating question. Nothing sets its callbacks, so either answer only closes it.
class RateDialog : public YesNoDialog {
public:
    void OnYesClick() override { YesNoDialog::OnYesClick(); }
    void OnNoClick() override { YesNoDialog::OnNoClick(); }
};

} // namespace game
