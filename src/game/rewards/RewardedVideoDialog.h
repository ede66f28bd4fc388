#pragma once

#include "engine/ui/Text.h"
#include "game/ui/Dialog.h"

namespace game {

// The reward notice: "x20" and a message whose "{0}" becomes the amount. The coins were
// credited before the notice is seen; claiming only closes it.
class RewardedVideoDialog : public Dialog {
public:
    engine::Ref<engine::Text> amountText;
    engine::Ref<engine::Text> messageText;
    int amount = 0;

    void SetAmount(int value);
    void Claim() { Close(); }
};

} // namespace game
