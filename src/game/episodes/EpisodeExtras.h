#pragma once
// What the per-episode extras share: their price, the shortage answer and the clue texts.

#include "game/localization/CodeText.h"

namespace engine {
class Component;
}

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace game {

struct EpisodeExtras {
    EpisodeExtras() = delete;

    static constexpr float toastSeconds = 2;
    static constexpr std::string_view clueFolder = "ClueAnswers/";

    // The configured price of either extra, in coins.
    static int Price();
    static constexpr CodeText shortage{"extras_too_few_coins",
                                       "Koin tidak cukup, kamu perlu {0} koin."};

    // "Koin tidak cukup, kamu perlu 50 koin."
    static std::string ShortageMessage(int price);
    // Shows the shortage toast and opens the coin shop over whatever dialog is in front.
    static void RefuseForShortage(int price, std::string_view caller);
    static void ShowToast(const std::string& text, std::string_view caller);

    // The price the controls show under their labels: "10 koin".
    static constexpr CodeText priceTag{"extras_price_tag", "{0} koin"};
    static std::string PriceTag();
    // Asks the player to confirm a purchase (a yes/no dialog in front of everything); `buy`
    // runs on yes, as long as `owner` is still there. The price is filled into the question.
    static void Confirm(const engine::Component& owner, const CodeText& title,
                        const CodeText& question, std::function<void()> buy,
                        std::string_view caller);

    // A story scene's name as the stores hold it is only trusted as a resource name when it
    // is a plain name (letters, digits, '_' and '-'): "../x" or "a/b" never become a path.
    static bool IsPlainSceneName(std::string_view name);
    // The clue answers of the scene, unchanged; nothing for a missing text or a name that is
    // not plain (logged).
    static std::optional<std::string> LoadClueAnswers(std::string_view sceneName);
};

} // namespace game
