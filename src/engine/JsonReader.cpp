#include "engine/JsonReader.h"

#include "engine/ContentLimits.h"

#include <algorithm>
#include <cstdint>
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

} // namespace

std::string JsonReader::PointerToken(std::string_view key) {
    std::string token;
    token.reserve(key.size());
    for (char c : key) {
        if (c == '~') {
            token += "~0";
        } else if (c == '/') {
            token += "~1";
        } else {
            token += c;
        }
    }
    return token;
}

bool JsonReader::Read(std::string_view text, Value& out, JsonError& error) {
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

} // namespace engine
