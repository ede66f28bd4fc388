#include "game/rewards/RewardedVideoDialog.h"

#include "engine/Object.h"
#include "game/localization/CodeText.h"
#include "game/localization/LocalizedText.h"

#include <string>

namespace game {
namespace {

const auto registration = [] {
    return engine::Register<RewardedVideoDialog>("RewardedVideoDialog")
        .Base<Dialog>()
        .Field("amountText", &RewardedVideoDialog::amountText)
        .Field("messageText", &RewardedVideoDialog::messageText)
        .Field("amount", &RewardedVideoDialog::amount)
        .Method("SetAmount", &RewardedVideoDialog::SetAmount)
        .Method("Claim", &RewardedVideoDialog::Claim);
}();

} // namespace

void RewardedVideoDialog::SetAmount(int value) {
    amount = value;
    const std::string number = std::to_string(value);
    if (amountText) {
        amountText->SetText("x" + number);
    }
    if (!messageText) {
        return;
    }
    // Only the placeholder itself is replaced: other braces in the text stay as written.
    auto fill = [number](const std::string& format) { return FillIn(format, number); };
    if (auto* keyed = messageText->GetObject().GetComponent<LocalizedText>()) {
        keyed->SetFormatter(fill); // a later switch fills the other language's text too
    }
    messageText->SetText(fill(messageText->text));
}

} // namespace game
