/*
 * Static typed calls become operations on the session that PrefsSession::Reach returns. Getters
 * and setters go through the Read and Write templates, which take the stored type from the value
 * argument, so string views are first copied into a std::string. When there is no session, reads
 * give the default, writes do nothing, HasKey is false and Save reports Failed.
 */
#include "services/prefs/PlainPrefs.h"

#include "services/prefs/PrefsSession.h"

namespace services {
namespace {

template <typename T> T Read(std::string_view operation, std::string_view key, T defaultValue) {
    PrefsSession* session = PrefsSession::Reach(operation, key);
    if (session == nullptr) {
        return defaultValue;
    }
    // std::get throws on a type mismatch, so this relies on Find returning null or a value that
    // holds T.
    const PrefValue* value = session->Find(PrefsStore::Plain, key, PrefTypeOf<T>(), false);
    return value != nullptr ? std::get<T>(*value) : defaultValue;
}

template <typename T> void Write(std::string_view operation, std::string_view key, T value) {
    if (PrefsSession* session = PrefsSession::Reach(operation, key)) {
        // Naming the alternative makes the variant hold exactly T, with no converting choice among
        // the stored types.
        session->Write(PrefsStore::Plain, key, PrefValue(std::in_place_type<T>, std::move(value)),
                       false);
    }
}

} // namespace

int PlainPrefs::GetInt(std::string_view key, int defaultValue) {
    return Read("PlainPrefs::GetInt", key, defaultValue);
}

float PlainPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Read("PlainPrefs::GetFloat", key, defaultValue);
}

std::string PlainPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Read("PlainPrefs::GetString", key, std::string(defaultValue));
}

void PlainPrefs::SetInt(std::string_view key, int value) {
    Write("PlainPrefs::SetInt", key, value);
}

void PlainPrefs::SetFloat(std::string_view key, float value) {
    Write("PlainPrefs::SetFloat", key, value);
}

void PlainPrefs::SetString(std::string_view key, std::string_view value) {
    Write("PlainPrefs::SetString", key, std::string(value));
}

bool PlainPrefs::HasKey(std::string_view key) {
    PrefsSession* session = PrefsSession::Reach("PlainPrefs::HasKey", key);
    return session != nullptr && session->Has(PrefsStore::Plain, key, false);
}

SaveOutcome PlainPrefs::Save() {
    if (PrefsSession* session = PrefsSession::Reach("PlainPrefs::Save")) {
        return session->RequestSave();
    }
    return SaveOutcome::Failed;
}

} // namespace services
