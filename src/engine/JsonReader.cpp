#include "engine/JsonReader.h"

#include "engine/ContentLimits.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <simdjson.h>
#include <tuple>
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

// The everyday path: simdjson checks the text (syntax, UTF-8, escapes) and lays it out as a
// tape, and the values are built from the tape, every array and object in one allocation of
// its final size. simdjson accepts only valid JSON, as the library does, and both read a
// valid text to the same values; whenever this path stops (a syntax error, a key twice, a
// text too long, deeper nesting, a number simdjson leaves out such as one beyond 64 bits)
// the library reads the text again, so every message and position is the library's. A
// failing file is rare, and reading it twice costs nothing worth counting.
class FastReader {
public:
    bool Read(std::string_view text, Value& out) {
        // A parser of the text's own size, let go with its tape as soon as the values are
        // built: one kept for later files would stay resident for the whole session.
        simdjson::dom::parser parser;
        simdjson::dom::element root;
        if (parser.parse(text.data(), text.size()).get(root) != simdjson::SUCCESS) {
            return false;
        }
        return Build(root, out, 0);
    }

private:
    struct Field {
        std::string_view key;
        simdjson::dom::element value;
    };
    // Objects up to this many members put their fields in order on the stack.
    static constexpr std::size_t fewFields = 16;

    bool Build(simdjson::dom::element element, Value& out, int depth) {
        using Type = simdjson::dom::element_type;
        switch (element.type()) {
        case Type::OBJECT: {
            if (depth >= JsonReader::maxNesting) {
                return false;
            }
            // The members in key order, as the library's path leaves them: the fields are put
            // in order as views of the tape, which cost nothing to move, and then each member
            // is made once, in its final place.
            const simdjson::dom::object object(element);
            Field few[fewFields];
            std::vector<Field> many;
            Field* fields = few;
            if (object.size() > fewFields) {
                many.resize(object.size());
                fields = many.data();
            }
            std::size_t count = 0;
            for (const simdjson::dom::key_value_pair field : object) {
                fields[count++] = Field{field.key, field.value};
            }
            const auto byKey = [](const Field& a, const Field& b) { return a.key < b.key; };
            if (!std::is_sorted(fields, fields + count, byKey)) {
                std::stable_sort(fields, fields + count, byKey);
            }
            if (std::adjacent_find(fields, fields + count, [](const Field& a, const Field& b) {
                    return a.key == b.key;
                }) != fields + count) {
                return false; // a key given twice: the library's path names it
            }
            Value::Members& members = out.EmplaceObject(count);
            for (std::size_t i = 0; i < count; ++i) {
                auto& member = members.emplace_back(std::piecewise_construct,
                                                    std::forward_as_tuple(fields[i].key),
                                                    std::forward_as_tuple());
                if (!Build(fields[i].value, member.second, depth + 1)) {
                    return false;
                }
            }
            return true;
        }
        case Type::ARRAY: {
            if (depth >= JsonReader::maxNesting) {
                return false;
            }
            const simdjson::dom::array array(element);
            std::vector<Value>& items = out.EmplaceArray(array.size());
            for (const simdjson::dom::element item : array) {
                if (!Build(item, items.emplace_back(), depth + 1)) {
                    return false;
                }
            }
            return true;
        }
        case Type::STRING: {
            const std::string_view text(element);
            if (text.size() > ContentLimits::maxTextBytes) {
                return false;
            }
            out.EmplaceString(text);
            return true;
        }
        case Type::INT64:
            out = Value(std::int64_t(element));
            return true;
        case Type::UINT64:
            // Beyond int64, as the library's path has it: the nearest double.
            out = Value(static_cast<double>(std::uint64_t(element)));
            return true;
        case Type::DOUBLE:
            out = Value(double(element));
            return true;
        case Type::BOOL:
            out = Value(bool(element));
            return true;
        case Type::NULL_VALUE:
            out = Value();
            return true;
        }
        return false;
    }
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
    if (FastReader().Read(text, value)) {
        out = std::move(value);
        return true;
    }
    return ReadWithLibrary(text, out, error);
}

} // namespace engine
