#pragma once

#include <string>

namespace game {

// The interface language is one saved text: "en" is English, anything else Indonesian.
struct Language {
    static constexpr const char* prefKey = "LangPref";
    static constexpr const char* indonesian = "id";
    static constexpr const char* english = "en";

    static std::string Saved(); // the raw saved value, "id" when absent
    static bool IsEnglish() { return Saved() == english; }
    // The localization file of the saved language.
    static const char* FileName();
};

} // namespace game
