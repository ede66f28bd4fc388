#include "engine/Value.h"

#include "engine/JsonReader.h"

#include <charconv>
#include <stdexcept>

namespace engine {

Value Value::MakeArray(std::vector<Value> items) {
    Value v;
    v.kind = Kind::Array;
    v.items = std::move(items);
    return v;
}

Value Value::MakeObject(Members members) {
    Value v;
    v.kind = Kind::Object;
    v.members = std::move(members);
    return v;
}

std::int64_t Value::AsInt() const {
    if (kind != Kind::Double) {
        return intValue;
    }
    // 2^63 is exact as a double; anything at or beyond it (and NaN) would overflow the cast.
    constexpr double limit = 9223372036854775808.0;
    if (!(doubleValue > -limit)) {
        return doubleValue != doubleValue ? 0 : INT64_MIN;
    }
    if (doubleValue >= limit) {
        return INT64_MAX;
    }
    return static_cast<std::int64_t>(doubleValue);
}

const Value* Value::Find(std::string_view key) const {
    for (const auto& [name, value] : members) {
        if (name == key) {
            return &value;
        }
    }
    return nullptr;
}

void Value::Set(std::string key, Value value) {
    for (auto& [name, existing] : members) {
        if (name == key) {
            existing = std::move(value);
            return;
        }
    }
    members.emplace_back(std::move(key), std::move(value));
}

const char* Value::KindName(Kind kind) {
    switch (kind) {
    case Kind::Null:
        return "null";
    case Kind::Bool:
        return "boolean";
    case Kind::Int:
        return "integer";
    case Kind::Double:
        return "number";
    case Kind::String:
        return "text";
    case Kind::Array:
        return "array";
    case Kind::Object:
        return "object";
    }
    return "?";
}

namespace {

std::string FormatDouble(double d) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, d);
    return std::string(buffer, result.ptr);
}

} // namespace

std::string Value::ToDisplay() const {
    switch (kind) {
    case Kind::Null:
        return "null";
    case Kind::Bool:
        return boolValue ? "true" : "false";
    case Kind::Int:
        return std::to_string(intValue);
    case Kind::Double:
        return FormatDouble(doubleValue);
    case Kind::String:
        return stringValue;
    case Kind::Array: {
        std::string out = "[";
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i) {
                out += ',';
            }
            out += items[i].ToDisplay();
        }
        return out + "]";
    }
    case Kind::Object:
        return "{...}";
    }
    return "";
}

Value Value::FromWord(std::string_view word) {
    if (word == "true") {
        return Value(true);
    }
    if (word == "false") {
        return Value(false);
    }
    if (!word.empty() && (word.front() == '[' || word.front() == '{')) {
        try {
            return ParseJson(word);
        } catch (const std::exception&) {
            return Value(std::string(word));
        }
    }
    std::int64_t i = 0;
    auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), i);
    if (ec == std::errc() && ptr == word.data() + word.size() && !word.empty()) {
        return Value(i);
    }
    double d = 0;
    auto [dptr, dec] = std::from_chars(word.data(), word.data() + word.size(), d);
    if (dec == std::errc() && dptr == word.data() + word.size() && !word.empty()) {
        return Value(d);
    }
    return Value(std::string(word));
}

Value Value::ParseJson(std::string_view text) {
    Value out;
    JsonError error;
    if (!JsonReader::Read(text, out, error)) {
        std::string where = error.pointer.empty() ? std::string() : error.pointer + ": ";
        throw std::runtime_error(where + error.reason);
    }
    return out;
}

} // namespace engine
