/*
 * Puts a reward amount into the dialog's two labels, either of which may be unset, and registers
 * the class with the engine.
 */
#include "game/ui/RewardedVideoDialog.h"

#include <string>

namespace game {
namespace {

const auto registration = [] {
    Dialog::Reflect();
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
    if (messageText) {
        // Only the placeholder itself is replaced: other braces in the text stay as written.
        std::string text = messageText->text;
        // The search resumes after the inserted digits, so it never rescans its own output and
        // several placeholders are all filled: with 50, "{0} now, {0} later" becomes "50 now, 50
        // later".
        for (std::size_t at = text.find("{0}"); at != std::string::npos;
             at = text.find("{0}", at + number.size())) {
            text.replace(at, 3, number);
        }
        messageText->SetText(text);
    }
}

} // namespace game
