/*
 * Gives typed access to the secure store through two templates, Read and Write, which reach the
 * session and pass on the enciphering switch. The switch is shared by the whole process and is
 * consulted at each call: a write takes its form from it, and a read uses it to decide whether
 * unenciphered values from the file are acceptable. EncryptScope changes it for the length of a
 * block.
 */
#include "services/prefs/SecurePrefs.h"

#include "services/prefs/PrefsSession.h"

namespace services {
namespace {

// Not part of the session, so it keeps its setting when the storage is closed and reopened.
bool encryptValues = false;

// T is deduced from the default value and selects the stored type to look for. The default comes
// back for an absent, unreadable, refused or differently typed value, so a caller cannot tell
// these apart from the result.
template <typename T> T Read(std::string_view operation, std::string_view key, T defaultValue) {
    PrefsSession* session = PrefsSession::Reach(operation, key);
    if (session == nullptr) {
        return defaultValue;
    }
    // Doubles are never enciphered, so the switch asks nothing of them.
    bool requireEnciphered = encryptValues && !std::is_same_v<T, double>;
    const PrefValue* value =
        session->Find(PrefsStore::Secure, key, PrefTypeOf<T>(), requireEnciphered);
    // std::get cannot throw here, because Find returns a pointer only when the stored type matches
    // T. The value is copied out of the map.
    return value != nullptr ? std::get<T>(*value) : defaultValue;
}

template <typename T> void Write(std::string_view operation, std::string_view key, T value) {
    if (PrefsSession* session = PrefsSession::Reach(operation, key)) {
        // in_place_type names the alternative outright, so no implicit conversion picks the stored
        // type.
        session->Write(PrefsStore::Secure, key, PrefValue(std::in_place_type<T>, std::move(value)),
                       encryptValues);
    }
}

} // namespace

int SecurePrefs::GetInt(std::string_view key, int defaultValue) {
    return Read("SecurePrefs::GetInt", key, defaultValue);
}

void SecurePrefs::SetInt(std::string_view key, int value) {
    Write("SecurePrefs::SetInt", key, value);
}

bool SecurePrefs::GetBool(std::string_view key, bool defaultValue) {
    return Read("SecurePrefs::GetBool", key, defaultValue);
}

void SecurePrefs::SetBool(std::string_view key, bool value) {
    Write("SecurePrefs::SetBool", key, value);
}

double SecurePrefs::GetDouble(std::string_view key, double defaultValue) {
    return Read("SecurePrefs::GetDouble", key, defaultValue);
}

void SecurePrefs::SetDouble(std::string_view key, double value) {
    Write("SecurePrefs::SetDouble", key, value);
}

std::string SecurePrefs::GetString(std::string_view key, std::string_view defaultValue) {
    // The view is turned into a std::string first, since T must be one of the variant's
    // alternatives.
    return Read("SecurePrefs::GetString", key, std::string(defaultValue));
}

void SecurePrefs::SetString(std::string_view key, std::string_view value) {
    Write("SecurePrefs::SetString", key, std::string(value));
}

bool SecurePrefs::HasKey(std::string_view key) {
    PrefsSession* session = PrefsSession::Reach("SecurePrefs::HasKey", key);
    return session != nullptr && session->Has(PrefsStore::Secure, key, encryptValues);
}

SaveOutcome SecurePrefs::Save() {
    if (PrefsSession* session = PrefsSession::Reach("SecurePrefs::Save")) {
        return session->RequestSave();
    }
    return SaveOutcome::Failed;
}

bool SecurePrefs::EncryptValues() {
    return encryptValues;
}

// Entries already in memory keep their form until they are written again.
void SecurePrefs::SetEncryptValues(bool on) {
    encryptValues = on;
}

// The old setting is saved before the body changes it. Nested scopes therefore unwind in reverse
// order, and a SetEncryptValues call made inside a scope is undone when it ends.
SecurePrefs::EncryptScope::EncryptScope(bool on) : previous(encryptValues) {
    encryptValues = on;
}

SecurePrefs::EncryptScope::~EncryptScope() {
    encryptValues = previous;
}

} // namespace services
