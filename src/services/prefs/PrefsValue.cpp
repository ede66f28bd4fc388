/*
 * Converts preference values to and from the two forms used for storage: decimal text for
 * floating-point numbers and compact bytes for the rest. Parsing is strict, so malformed input
 * comes back as nullopt rather than as a guessed value. The file also maps variant alternatives to
 * stored type codes and escapes key names for the log.
 */
#include "services/prefs/PrefsValue.h"

#include <array>
#include <charconv>
#include <cstring>

namespace services {
namespace {

// Without a precision argument, std::to_chars writes the fewest digits that read back to the same
// value, independent of the locale.
template <typename T> std::string ShortestText(T value) {
    std::array<char, 64> buffer{};
    auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    if (error != std::errc()) {
        return "nan";
    }
    return std::string(buffer.data(), end);
}

// The whole text must be one number. "1.5x" is refused because parsing stops at the x, " 1"
// because from_chars skips no blanks, and "1e999" because it is out of range.
template <typename T> std::optional<T> ParseWhole(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

} // namespace

// Variant positions differ from the stored codes: a bool sits at index 2 but has code 4.
// Reordering the alternatives of PrefValue means changing these cases as well.
PrefType TypeOf(const PrefValue& value) {
    switch (value.index()) {
    case 0:
        return PrefType::Int;
    case 1:
        return PrefType::Float;
    case 2:
        return PrefType::Bool;
    case 3:
        return PrefType::Double;
    default:
        return PrefType::String;
    }
}

std::string_view TypeName(PrefType type) {
    switch (type) {
    case PrefType::Int:
        return "integer";
    case PrefType::Float:
        return "float";
    case PrefType::String:
        return "string";
    case PrefType::Bool:
        return "boolean";
    case PrefType::Double:
        return "double";
    }
    return "unknown";
}

// Checks a raw number before it is treated as a PrefType. The range test works because the codes
// run from 1 to 5 without gaps.
bool IsKnownType(std::int64_t code) {
    return code >= static_cast<std::int64_t>(PrefType::Int) &&
           code <= static_cast<std::int64_t>(PrefType::Double);
}

std::string FloatText(float value) {
    return ShortestText(value);
}
std::string DoubleText(double value) {
    return ShortestText(value);
}
std::optional<float> ParseFloatText(std::string_view text) {
    return ParseWhole<float>(text);
}
std::optional<double> ParseDoubleText(std::string_view text) {
    return ParseWhole<double>(text);
}

std::string PackBinary(const PrefValue& value) {
    if (const int* number = std::get_if<int>(&value)) {
        auto bits = static_cast<std::uint32_t>(*number);
        std::string bytes(4, '\0');
        // Lowest byte first, whatever the byte order of the machine: 258 is 0x102 and becomes 02
        // 01 00 00.
        for (std::size_t i = 0; i < 4; ++i) {
            bytes[i] = static_cast<char>((bits >> (8 * i)) & 0xffu);
        }
        return bytes;
    }
    if (const bool* flag = std::get_if<bool>(&value)) {
        return std::string(1, *flag ? '\1' : '\0');
    }
    if (const std::string* text = std::get_if<std::string>(&value)) {
        return *text;
    }
    if (const float* number = std::get_if<float>(&value)) {
        return FloatText(*number);
    }
    return DoubleText(std::get<double>(value));
}

std::optional<PrefValue> UnpackBinary(PrefType type, std::string_view bytes) {
    switch (type) {
    case PrefType::Int: {
        if (bytes.size() != 4) {
            return std::nullopt;
        }
        std::uint32_t bits = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            // The step through unsigned char prevents sign extension. Where char is signed, the
            // byte 0xfe would otherwise widen to 0xfffffffe and overwrite the higher bytes.
            bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
        }
        return PrefValue(static_cast<int>(bits));
    }
    case PrefType::Bool:
        // Only the two bytes PackBinary writes are accepted; 2 or more counts as unreadable rather
        // than as true.
        if (bytes.size() != 1 || static_cast<unsigned char>(bytes[0]) > 1) {
            return std::nullopt;
        }
        return PrefValue(bytes[0] == '\1');
    case PrefType::String:
        return PrefValue(std::string(bytes));
    case PrefType::Float:
        if (auto number = ParseFloatText(bytes)) {
            return PrefValue(*number);
        }
        return std::nullopt;
    case PrefType::Double:
        if (auto number = ParseDoubleText(bytes)) {
            return PrefValue(*number);
        }
        return std::nullopt;
    }
    // Reached only when type holds a number outside the enumeration.
    return std::nullopt;
}

std::string QuoteKey(std::string_view key) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string quoted = "\"";
    for (char c : key) {
        auto byte = static_cast<unsigned char>(c);
        // The backslash is escaped too, so the output stays unambiguous: a newline becomes \x0a,
        // while a key that really contains the characters \x0a is shown as \x5cx0a.
        if (byte < 0x20 || byte >= 0x7f || c == '"' || c == '\\') {
            quoted += "\\x";
            quoted += hex[byte >> 4];
            quoted += hex[byte & 0xfu];
        } else {
            quoted += c;
        }
    }
    quoted += '"';
    return quoted;
}

} // namespace services
