#pragma once
// The secure preference store: integers, booleans, doubles and strings under plain key
// names. While the switch is on, integers, booleans and strings are written enciphered
// (XChaCha20-Poly1305 under the per-install key, the key name bound into the tag); doubles
// are always kept as round-trip decimal text. Each stored value records its own form, so
// reads do not depend on the switch, except that a read with the switch on accepts only an
// enciphered value: a plain value put in place of an enciphered one reads as absent.
// A stored value that cannot be deciphered reads as absent, is logged by key name, and stays
// in the file until the game writes that key again.

#include "services/prefs/PrefsStorage.h"

#include <string>
#include <string_view>

namespace services {

class SecurePrefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static bool GetBool(std::string_view key, bool defaultValue = false);
    static void SetBool(std::string_view key, bool value);
    static double GetDouble(std::string_view key, double defaultValue = 0.0);
    static void SetDouble(std::string_view key, double value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    // Saves both stores; see PrefsStorage.h for what the outcome means.
    static SaveOutcome Save();

    // The enciphering switch; off when the program starts.
    static bool EncryptValues();
    static void SetEncryptValues(bool on);

    // Sets the switch for its lifetime and puts the previous setting back at its end.
    class EncryptScope {
    public:
        explicit EncryptScope(bool on = true);
        ~EncryptScope();
        EncryptScope(const EncryptScope&) = delete;
        EncryptScope& operator=(const EncryptScope&) = delete;

    private:
        bool previous;
    };
};

} // namespace services
