// engine::Value from outside text: Value::ParseJson (content files, bound call arguments) and
// Value::FromWord (scenario words). Neither may crash; ParseJson fails only by throwing
// std::runtime_error, FromWord never throws. What ParseJson reads must survive being written
// back as JSON and read again, and a word that reads as text must be the word itself. The
// reader's quick pass must agree with the JSON library's parser on every input.
#include "engine/JsonReader.h"
#include "engine/Value.h"
#include "support/SameValue.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

using engine::Value;
using testing_support::SameValue;

// Only the size is printed, since the input can hold any bytes and a string_view has no terminator
// for %s to stop at.
[[noreturn]] void Broken(const char* what, std::string_view input) {
    std::fprintf(stderr, "value: %s (input of %zu bytes)\n", what, input.size());
    std::abort();
}

nlohmann::json ToJson(const Value& v) {
    switch (v.GetKind()) {
    case Value::Kind::Null:
        return nullptr;
    case Value::Kind::Bool:
        return v.AsBool();
    case Value::Kind::Int:
        return v.AsInt();
    case Value::Kind::Double:
        return v.AsDouble();
    case Value::Kind::String:
        return v.AsString();
    case Value::Kind::Array: {
        // Starting from array() keeps an empty list as []; a default json would stay null and come
        // back as another kind.
        nlohmann::json out = nlohmann::json::array();
        for (const Value& item : v.Items()) {
            out.push_back(ToJson(item));
        }
        return out;
    }
    case Value::Kind::Object: {
        nlohmann::json out = nlohmann::json::object();
        for (const auto& [key, item] : v.GetMembers()) {
            out[key] = ToJson(item);
        }
        return out;
    }
    }
    return nullptr;
}

// Searches depth first and stops at the first hit. Items and GetMembers are called without asking
// the kind, so both must accept scalars.
bool HasNonFinite(const Value& v) {
    if (v.GetKind() == Value::Kind::Double) {
        return !std::isfinite(v.AsDouble());
    }
    for (const Value& item : v.Items()) {
        if (HasNonFinite(item)) {
            return true;
        }
    }
    for (const auto& [key, item] : v.GetMembers()) {
        if (HasNonFinite(item)) {
            return true;
        }
    }
    return false;
}

// Compares the verdicts first and the values only when both sides read the text; the two error
// messages may differ.
void CheckAgreement(std::string_view text) {
    Value quick;
    Value library;
    engine::JsonError quickError;
    engine::JsonError libraryError;
    const bool read = engine::JsonReader::Read(text, quick, quickError);
    // Inside this branch the verdicts differ, so read being true means that the library was the
    // one to refuse.
    if (engine::JsonReader::ReadWithLibrary(text, library, libraryError) != read) {
        Broken(read ? "the quick pass read what the library refuses"
                    : "the reader refused what the library reads",
               text);
    }
    if (read && !SameValue(quick, library)) {
        Broken("the quick pass and the library read different values", text);
    }
}

void CheckJson(std::string_view text) {
    // Runs before ParseJson so that refused texts are compared too, as the catch below returns
    // early.
    CheckAgreement(text);
    Value parsed;
    try {
        parsed = Value::ParseJson(text);
    } catch (const std::runtime_error&) {
        return;
    }
    (void)parsed.ToDisplay();
    // dump() writes a NaN or an infinity as null, which would read back as a different kind and be
    // reported as a change.
    if (HasNonFinite(parsed)) {
        return; // JSON has no spelling for these
    }
    // dump() throws on a string that is not valid UTF-8. No handler here takes that, so ParseJson
    // letting such bytes through would also end the run.
    const std::string written = ToJson(parsed).dump();
    Value again;
    try {
        again = Value::ParseJson(written);
    } catch (const std::runtime_error&) {
        Broken("what ParseJson read does not read back", text);
    }
    if (!SameValue(parsed, again)) {
        Broken("what ParseJson read changed on the way back", text);
    }
}

void CheckWord(std::string_view word) {
    const Value v = Value::FromWord(word);
    (void)v.ToDisplay();
    // For "false" the inner comparison gives false, so AsBool() must be false as well.
    if ((word == "true" || word == "false") && !(v.IsBool() && v.AsBool() == (word == "true"))) {
        Broken("true/false did not read as a boolean", word);
    }
    // Only the first byte counts: " [1]" starts with a space, so it must not become an array. The
    // empty test comes first because front() needs a character.
    const bool json = !word.empty() && (word.front() == '[' || word.front() == '{');
    // Bracketed words are exempt, so a string made from one is not compared with the word.
    if (v.IsString() && !json && v.AsString() != word) {
        Broken("a text word came back changed", word);
    }
    if (v.IsArray() || v.IsObject()) {
        if (!json) {
            Broken("a word without brackets read as JSON", word);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    CheckJson(input);
    CheckWord(input);
    return 0;
}
