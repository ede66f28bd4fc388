#pragma once
// The plain preference store: integers, floats and strings under case-sensitive keys.
// Reads come from memory; a key that was never written reads as the default given, and
// reading never creates a key. Writes are pending until Save() (see PrefsStorage.h).

#include "services/prefs/PrefsStorage.h"

#include <string>
#include <string_view>

namespace services {

class PlainPrefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    // Saves both stores; see PrefsStorage.h for what the outcome means.
    static SaveOutcome Save();
};

} // namespace services
