#pragma once

#include "engine/Component.h"

namespace game {

// A control's way to the rating question: 0.3 s after Show, a new rating dialog replaces the
// current one.
class ShowRateDialog : public engine::Component {
public:
    static constexpr double delaySeconds = 0.3;

    void Show();
};

} // namespace game
