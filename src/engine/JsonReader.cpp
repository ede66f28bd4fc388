#include "engine/JsonReader.h"

#include "engine/ContentLimits.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <vector>

namespace engine {
namespace {

// One open array or object. Its place in its parent is the parent's: the parent's open key,
// or the number of items the parent holds so far.
struct Frame {
    Value value;
    std::string key; // the key this frame's next member goes under (objects)
};

class Builder {
public:
    using json = nlohmann::json;

    Value result;
    JsonError error;

    bool null() { return Put(Value()); }
    bool boolean(bool b) { return Put(Value(b)); }
    bool number_integer(json::number_integer_t i) { return Put(Value(std::int64_t{i})); }
    bool number_unsigned(json::number_unsigned_t u) {
        return Put(u > static_cast<std::uint64_t>(INT64_MAX) ? Value(static_cast<double>(u))
                                                             : Value(static_cast<std::int64_t>(u)));
    }
    bool number_float(json::number_float_t d, const json::string_t&) { return Put(Value(d)); }
    bool string(json::string_t& s) {
        if (s.size() > ContentLimits::maxTextBytes) {
            error.reason = "a text of " + std::to_string(s.size()) +
                           " bytes; a text may have at most " +
                           std::to_string(ContentLimits::maxTextBytes) + " bytes";
            error.pointer = Pointer();
            return false;
        }
        return Put(Value(std::move(s)));
    }
    bool binary(json::binary_t&) { return Put(Value()); }

    // A few slots up front: most content objects and arrays are small, and growing from
    // nothing moves every member several times.
    bool start_object(std::size_t) {
        Value::Members members;
        members.reserve(4);
        return Open(Value::MakeObject(std::move(members)));
    }
    bool start_array(std::size_t) {
        std::vector<Value> items;
        items.reserve(4);
        return Open(Value::MakeArray(std::move(items)));
    }
    bool key(json::string_t& k) {
        stack.back().key = std::move(k);
        return true;
    }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& e) {
        std::string what = e.what();
        // "[json.exception.parse_error.101] parse error at line 2, column 16: syntax error ..."
        if (auto at = what.find("syntax error"); at != std::string::npos) {
            what = what.substr(at);
        }
        error.reason = what;
        error.byte = position;
        error.pointer = Pointer(1);
        return false;
    }

private:
    // Where the next value of the innermost open frame goes (or, with `leaveOut` 1, that
    // frame itself); built only for an error.
    std::string Pointer(std::size_t leaveOut = 0) const {
        std::string pointer;
        for (std::size_t i = 0; i + leaveOut < stack.size(); ++i) {
            const Frame& frame = stack[i];
            pointer += "/";
            pointer += frame.value.IsArray() ? std::to_string(frame.value.Items().size())
                                             : JsonReader::PointerToken(frame.key);
        }
        return pointer;
    }

    bool Open(Value value) {
        if (static_cast<int>(stack.size()) >= JsonReader::maxNesting) {
            error.reason = "values are nested more than " + std::to_string(JsonReader::maxNesting) +
                           " levels deep";
            error.pointer = Pointer();
            return false;
        }
        stack.emplace_back();
        stack.back().value = std::move(value);
        return true;
    }

    bool Close() {
        Frame done = std::move(stack.back());
        stack.pop_back();
        if (done.value.IsObject()) {
            auto& members = done.value.GetMembers();
            const auto byKey = [](const auto& a, const auto& b) { return a.first < b.first; };
            if (!std::is_sorted(members.begin(), members.end(), byKey)) {
                std::stable_sort(members.begin(), members.end(), byKey);
            }
            auto twice =
                std::adjacent_find(members.begin(), members.end(),
                                   [](const auto& a, const auto& b) { return a.first == b.first; });
            if (twice != members.end()) {
                // The pointer of the object itself: the place it was going to.
                error.pointer = Pointer() + "/" + JsonReader::PointerToken(twice->first);
                error.reason = "the key \"" + twice->first + "\" is given twice in this object";
                return false;
            }
        }
        return Put(std::move(done.value));
    }

    bool Put(Value value) {
        if (stack.empty()) {
            result = std::move(value);
            return true;
        }
        Frame& top = stack.back();
        if (top.value.IsArray()) {
            top.value.Items().push_back(std::move(value));
        } else {
            top.value.GetMembers().emplace_back(std::move(top.key), std::move(value));
            top.key.clear();
        }
        return true;
    }

    std::vector<Frame> stack;
};

// The everyday path: a plain recursive descent that builds each value in its place, with no
// event calls, no copy of every character for messages and no moves up a stack of frames.
// It accepts only what the library accepts and reads it to the same values; whenever it
// stops (a syntax error, a key twice, a text too long, deeper nesting, or a number it leaves
// to the library) the library reads the text again, so every message and position is the
// library's. A failing file is rare, and reading it twice costs nothing worth counting.
class FastReader {
public:
    explicit FastReader(std::string_view text) : at(text.data()), end(text.data() + text.size()) {}

    bool Read(Value& out) {
        // The library skips a byte-order mark at the very start.
        if (end - at >= 3 && std::memcmp(at, "\xEF\xBB\xBF", 3) == 0) {
            at += 3;
        }
        if (!ReadValue(out)) {
            return false;
        }
        SkipSpace();
        return at == end;
    }

private:
    void SkipSpace() {
        while (at != end && (*at == ' ' || *at == '\n' || *at == '\r' || *at == '\t')) {
            ++at;
        }
    }

    bool ReadValue(Value& out) {
        SkipSpace();
        if (at == end) {
            return false;
        }
        switch (*at) {
        case '{':
            return ReadObject(out);
        case '[':
            return ReadArray(out);
        case '"': {
            std::string text;
            if (!ReadString(text) || text.size() > ContentLimits::maxTextBytes) {
                return false;
            }
            out = Value(std::move(text));
            return true;
        }
        case 't':
            return ReadWord("true", Value(true), out);
        case 'f':
            return ReadWord("false", Value(false), out);
        case 'n':
            return ReadWord("null", Value(), out);
        default:
            return ReadNumber(out);
        }
    }

    bool ReadWord(std::string_view word, Value value, Value& out) {
        if (static_cast<std::size_t>(end - at) < word.size() ||
            std::memcmp(at, word.data(), word.size()) != 0) {
            return false;
        }
        at += word.size();
        out = std::move(value);
        return true;
    }

    // True when the container is empty, past its closing bracket.
    bool Open(char close) {
        ++at;
        SkipSpace();
        if (at != end && *at == close) {
            ++at;
            return true;
        }
        return false;
    }

    // After a member or an item: true to read another, false at the closing bracket (with
    // `ok` false when neither comes).
    bool Next(char close, bool& ok) {
        SkipSpace();
        if (at != end && *at == ',') {
            ++at;
            return true;
        }
        ok = at != end && *at == close;
        if (ok) {
            ++at;
        }
        return false;
    }

    bool ReadObject(Value& out) {
        if (depth >= JsonReader::maxNesting) {
            return false;
        }
        out = Value::MakeObject();
        if (Open('}')) {
            return true;
        }
        ++depth;
        Value::Members& members = out.GetMembers();
        // A few slots up front: most content objects are small, and growing from nothing
        // moves every member several times.
        members.reserve(4);
        bool ok = true;
        do {
            SkipSpace();
            std::string key;
            if (at == end || *at != '"' || !ReadString(key)) {
                return false;
            }
            SkipSpace();
            if (at == end || *at != ':') {
                return false;
            }
            ++at;
            members.emplace_back(std::move(key), Value());
            if (!ReadValue(members.back().second)) {
                return false;
            }
        } while (Next('}', ok));
        --depth;
        return ok && SortAndCheck(members);
    }

    bool ReadArray(Value& out) {
        if (depth >= JsonReader::maxNesting) {
            return false;
        }
        out = Value::MakeArray();
        if (Open(']')) {
            return true;
        }
        ++depth;
        std::vector<Value>& items = out.Items();
        items.reserve(4);
        bool ok = true;
        do {
            items.emplace_back();
            if (!ReadValue(items.back())) {
                return false;
            }
        } while (Next(']', ok));
        --depth;
        return ok;
    }

    // Members by key, as the library's path leaves them; false on a key given twice.
    static bool SortAndCheck(Value::Members& members) {
        const auto byKey = [](const auto& a, const auto& b) { return a.first < b.first; };
        if (!std::is_sorted(members.begin(), members.end(), byKey)) {
            if (members.size() <= 16) {
                // Insertion: stable, and without the buffer a stable sort asks for.
                for (std::size_t i = 1; i < members.size(); ++i) {
                    for (std::size_t j = i; j > 0 && byKey(members[j], members[j - 1]); --j) {
                        std::swap(members[j], members[j - 1]);
                    }
                }
            } else {
                std::stable_sort(members.begin(), members.end(), byKey);
            }
        }
        return std::adjacent_find(members.begin(), members.end(), [](const auto& a, const auto& b) {
                   return a.first == b.first;
               }) == members.end();
    }

    static bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

    // A string at `at` (its opening quote), unescaped, its UTF-8 checked as the library
    // checks it: no overlong forms, no surrogates, nothing beyond U+10FFFF.
    bool ReadString(std::string& out) {
        ++at;
        for (;;) {
            const char* run = at;
            while (at != end && static_cast<unsigned char>(*at) >= 0x20 && *at != '"' &&
                   *at != '\\' && static_cast<unsigned char>(*at) < 0x80) {
                ++at;
            }
            out.append(run, at);
            if (at == end) {
                return false;
            }
            const unsigned char c = static_cast<unsigned char>(*at);
            if (c == '"') {
                ++at;
                return true;
            }
            if (c == '\\') {
                if (!ReadEscape(out)) {
                    return false;
                }
                continue;
            }
            if (c < 0x80) {
                return false; // a control character
            }
            if (!ReadMultiByte(out)) {
                return false;
            }
        }
    }

    bool ReadMultiByte(std::string& out) {
        const auto byte = [this](std::ptrdiff_t i) {
            return end - at > i ? static_cast<unsigned char>(at[i]) : 0u;
        };
        const unsigned c = byte(0);
        std::ptrdiff_t length = 0;
        unsigned low = 0x80;
        unsigned high = 0xBF; // the range of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            low = c == 0xE0 ? 0xA0 : 0x80;
            high = c == 0xED ? 0x9F : 0xBF;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            low = c == 0xF0 ? 0x90 : 0x80;
            high = c == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (byte(1) < low || byte(1) > high) {
            return false;
        }
        for (std::ptrdiff_t i = 2; i < length; ++i) {
            if (!IsContinuation(static_cast<unsigned char>(byte(i)))) {
                return false;
            }
        }
        out.append(at, at + length);
        at += length;
        return true;
    }

    bool ReadHex4(unsigned& out) {
        if (end - at < 4) {
            return false;
        }
        out = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = *at++;
            unsigned digit = 0;
            if (c >= '0' && c <= '9') {
                digit = static_cast<unsigned>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                digit = static_cast<unsigned>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                digit = static_cast<unsigned>(c - 'A' + 10);
            } else {
                return false;
            }
            out = out * 16 + digit;
        }
        return true;
    }

    bool ReadEscape(std::string& out) {
        ++at;
        if (at == end) {
            return false;
        }
        const char c = *at++;
        switch (c) {
        case '"':
        case '\\':
        case '/':
            out += c;
            return true;
        case 'b':
            out += '\b';
            return true;
        case 'f':
            out += '\f';
            return true;
        case 'n':
            out += '\n';
            return true;
        case 'r':
            out += '\r';
            return true;
        case 't':
            out += '\t';
            return true;
        case 'u':
            break;
        default:
            return false;
        }
        unsigned code = 0;
        if (!ReadHex4(code) || (code >= 0xDC00 && code <= 0xDFFF)) {
            return false;
        }
        if (code >= 0xD800 && code <= 0xDBFF) {
            unsigned second = 0;
            if (end - at < 2 || at[0] != '\\' || at[1] != 'u') {
                return false;
            }
            at += 2;
            if (!ReadHex4(second) || second < 0xDC00 || second > 0xDFFF) {
                return false;
            }
            code = 0x10000 + ((code - 0xD800) << 10) + (second - 0xDC00);
        }
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
        return true;
    }

    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)? as the library reads it: an integer while
    // it fits (an unsigned one beyond int64 becomes a double, as in the library's path), else
    // the nearest double. A double beyond range is left to the library.
    bool ReadNumber(Value& out) {
        const char* start = at;
        if (at != end && *at == '-') {
            ++at;
        }
        if (at == end || !IsDigit(*at)) {
            return false;
        }
        if (*at == '0') {
            ++at;
        } else {
            while (at != end && IsDigit(*at)) {
                ++at;
            }
        }
        bool integer = true;
        if (at != end && *at == '.') {
            integer = false;
            ++at;
            if (at == end || !IsDigit(*at)) {
                return false;
            }
            while (at != end && IsDigit(*at)) {
                ++at;
            }
        }
        if (at != end && (*at == 'e' || *at == 'E')) {
            integer = false;
            ++at;
            if (at != end && (*at == '+' || *at == '-')) {
                ++at;
            }
            if (at == end || !IsDigit(*at)) {
                return false;
            }
            while (at != end && IsDigit(*at)) {
                ++at;
            }
        }
        if (integer) {
            if (*start == '-') {
                std::int64_t i = 0;
                if (auto [ptr, ec] = std::from_chars(start, at, i); ec == std::errc()) {
                    out = Value(i);
                    return true;
                }
            } else {
                std::uint64_t u = 0;
                if (auto [ptr, ec] = std::from_chars(start, at, u); ec == std::errc()) {
                    out = u > static_cast<std::uint64_t>(INT64_MAX)
                              ? Value(static_cast<double>(u))
                              : Value(static_cast<std::int64_t>(u));
                    return true;
                }
            }
        }
        double d = 0;
        if (auto [ptr, ec] = std::from_chars(start, at, d); ec != std::errc() || ptr != at) {
            return false;
        }
        out = Value(d);
        return true;
    }

    const char* at;
    const char* end;
    int depth = 0;
};

} // namespace

std::string JsonReader::PointerToken(std::string_view key) {
    std::string token;
    token.reserve(key.size());
    AppendPointerToken(token, key);
    return token;
}

void JsonReader::AppendPointerToken(std::string& pointer, std::string_view key) {
    // JSON pointer escaping: '~' is "~0", '/' is "~1".
    for (char c : key) {
        if (c == '~') {
            pointer += "~0";
        } else if (c == '/') {
            pointer += "~1";
        } else {
            pointer += c;
        }
    }
}

bool JsonReader::ReadWithLibrary(std::string_view text, Value& out, JsonError& error) {
    Builder builder;
    bool read = false;
    try {
        read = nlohmann::json::sax_parse(text.data(), text.data() + text.size(), &builder);
    } catch (const std::exception& e) {
        builder.error.reason = e.what();
        read = false;
    }
    if (!read) {
        error = std::move(builder.error);
        if (error.reason.empty()) {
            error.reason = "malformed JSON";
        }
        return false;
    }
    out = std::move(builder.result);
    return true;
}

bool JsonReader::Read(std::string_view text, Value& out, JsonError& error) {
    Value value;
    if (FastReader(text).Read(value)) {
        out = std::move(value);
        return true;
    }
    return ReadWithLibrary(text, out, error);
}

} // namespace engine
