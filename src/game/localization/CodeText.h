#pragma once
// A text the code writes (a toast, a label it fills) in the player's language. The Indonesian
// form stays in the code beside its use, as the game has always written it; the English form is
// the value of `key` in localizedText_en.json, where translators find the labels' texts too
// (localizedText_id.json holds the Indonesian form under the same key).
//
//   static constexpr CodeText wearLabel{"wardrobe_wear", "Pakai"};
//   label->SetText(InPlayersLanguage(wearLabel));

#include <string>
#include <string_view>

namespace game {

struct CodeText {
    std::string_view key;
    std::string_view indonesian;
};

// The English value of the key when the player reads English and the loaded table has a
// non-empty one; the Indonesian form otherwise (also without a LocalizationManager).
std::string InPlayersLanguage(const CodeText& text);
// The same, every "{0}" of the chosen form replaced by `value`: "{0} koin" gives "100 koin".
std::string InPlayersLanguage(const CodeText& text, std::string_view value);
// `format` with every "{0}" replaced by `value`.
std::string FillIn(std::string format, std::string_view value);

} // namespace game
