/*
 * Manages the payload of a tagged union and converts it to and from numbers, display text and
 * JSON. The kind tag decides which union member is alive, so each change of kind has to end the
 * old payload before another begins in the same storage. Copy assignment makes a copy and hands it
 * to move assignment, which turns to MoveAssignSlowly when the target already holds a string,
 * array or object. Reading as the wrong kind gives a shared empty constant, while the accessors
 * for filling replace the value.
 */
#include "engine/Value.h"

#include "engine/JsonReader.h"

#include <charconv>
#include <stdexcept>

namespace engine {

Value::Value(const Value& other) : kind(other.kind) {
    switch (kind) {
    case Kind::String:
        // No union member has been constructed yet, so the owning kinds need placement new; a
        // plain assignment would treat raw storage as a live string. Arrays and objects copy
        // deeply, as their vectors copy each Value through this constructor.
        new (&stringValue) std::string(other.stringValue);
        break;
    case Kind::Array:
        new (&items) std::vector<Value>(other.items);
        break;
    case Kind::Object:
        new (&members) Members(other.members);
        break;
    case Kind::Bool:
        boolValue = other.boolValue;
        break;
    case Kind::Int:
        intValue = other.intValue;
        break;
    case Kind::Double:
        doubleValue = other.doubleValue;
        break;
    case Kind::Null:
        intValue = 0;
        break;
    }
}

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        // The copy is complete before anything here changes, so a failed allocation leaves this
        // value as it was, and `other` may be an item inside it.
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Value& Value::MoveAssignSlowly(Value& other) noexcept {
    if (this != &other) {
        // `other` may live inside this value (an item of it): take it out before ending this.
        Value taken(std::move(other));
        // Kind is ordered so that String and those after it own a payload; the kinds before it
        // have nothing to end.
        if (kind >= Kind::String) {
            Release();
        }
        // The kind goes first because MoveFrom switches on this value's kind, and it constructs
        // over the storage without ending what was there.
        kind = taken.kind;
        MoveFrom(taken);
    }
    return *this;
}

void Value::Release() noexcept {
    switch (kind) {
    case Kind::String:
        stringValue.~basic_string();
        break;
    case Kind::Array:
        items.~vector();
        break;
    case Kind::Object:
        members.~vector();
        break;
    default:
        break;
    }
    // Back to Null, so a later destructor or assignment does not end the same payload twice.
    kind = Kind::Null;
    intValue = 0;
}

// The accessors return references, so the empty answer must outlive the call. A local static is
// built on first use, which also serves callers that run during static initialisation.
const std::string& Value::NoText() {
    static const std::string none;
    return none;
}

const std::vector<Value>& Value::NoItems() {
    static const std::vector<Value> none;
    return none;
}

const Value::Members& Value::NoMembers() {
    static const Members none;
    return none;
}

std::vector<Value>& Value::Items() {
    if (kind != Kind::Array) {
        *this = MakeArray();
    }
    return items;
}

Value::Members& Value::GetMembers() {
    if (kind != Kind::Object) {
        *this = MakeObject();
    }
    return members;
}

Value Value::MakeArray(std::vector<Value> items) {
    Value v;
    // A fresh Value is Null and owns nothing, so the vector can be constructed straight into its
    // storage.
    v.kind = Kind::Array;
    new (&v.items) std::vector<Value>(std::move(items));
    return v;
}

Value Value::MakeObject(Members members) {
    Value v;
    v.kind = Kind::Object;
    new (&v.members) Members(std::move(members));
    return v;
}

std::int64_t Value::AsInt() const {
    if (kind == Kind::Int) {
        return intValue;
    }
    if (kind != Kind::Double) {
        return 0;
    }
    // 2^63 is exact as a double; anything at or beyond it (and NaN) would overflow the cast.
    constexpr double limit = 9223372036854775808.0;
    // Written as a negation so that NaN, which fails the comparison, comes in here too and is told
    // apart by being unequal to itself. NaN gives 0, -1e300 gives INT64_MIN, and -2.7 goes on to
    // the cast and gives -2.
    if (!(doubleValue > -limit)) {
        return doubleValue != doubleValue ? 0 : INT64_MIN;
    }
    if (doubleValue >= limit) {
        return INT64_MAX;
    }
    return static_cast<std::int64_t>(doubleValue);
}

const Value* Value::Find(std::string_view key) const {
    if (kind != Kind::Object) {
        return nullptr;
    }
    // A linear search in stored order. The pointer returned leads into the vector, so adding a
    // member may leave it dangling.
    for (const auto& [name, value] : members) {
        if (name == key) {
            return &value;
        }
    }
    return nullptr;
}

void Value::Set(std::string key, Value value) {
    // GetMembers makes this an object first, which is why `members` can be used directly after the
    // loop. A key already present keeps its position and gets the new value.
    for (auto& [name, existing] : GetMembers()) {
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
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // whatever the locale: 0.1 gives "0.1", and 2.0 gives "2", just as the integer would.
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
    // Items are shown by recursion and texts get no quotes, so the result is for reading and need
    // not parse back as JSON.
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
            // A word that only looks like JSON, such as "[draft", stays text instead of failing.
            return Value(std::string(word));
        }
    }
    std::int64_t i = 0;
    auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), i);
    // The number must use up the whole word. "12" is an Int; "12.5" stops at the point and is
    // tried as a double; "12px" fails both and stays text. An integer beyond int64 also falls
    // through to the double.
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
