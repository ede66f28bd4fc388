#pragma once
// The typed values the two preference stores keep, and their byte form. Internal to the
// stores; game code uses PlainPrefs and SecurePrefs.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace services {

// Stored type codes: written into the database, so never renumber them.
enum class PrefType : std::int64_t { Int = 1, Float = 2, String = 3, Bool = 4, Double = 5 };

using PrefValue = std::variant<int, float, bool, double, std::string>;

PrefType TypeOf(const PrefValue& value);

template <typename T> constexpr PrefType PrefTypeOf() {
    if constexpr (std::is_same_v<T, int>) {
        return PrefType::Int;
    } else if constexpr (std::is_same_v<T, float>) {
        return PrefType::Float;
    } else if constexpr (std::is_same_v<T, bool>) {
        return PrefType::Bool;
    } else if constexpr (std::is_same_v<T, double>) {
        return PrefType::Double;
    } else {
        static_assert(std::is_same_v<T, std::string>);
        return PrefType::String;
    }
}
std::string_view TypeName(PrefType type);
bool IsKnownType(std::int64_t code);

// Floating-point values as the shortest decimal text that reads back to the same bits
// ("0.1", "-0", "inf", "nan").
std::string FloatText(float value);
std::string DoubleText(double value);
std::optional<float> ParseFloatText(std::string_view text);
std::optional<double> ParseDoubleText(std::string_view text);

// Compact bytes of an int (4, little-endian), a bool (1) or a string (as is), used as the
// plaintext of enciphered values. Floating-point values are not enciphered.
std::string PackBinary(const PrefValue& value);
std::optional<PrefValue> UnpackBinary(PrefType type, std::string_view bytes);

// A key name fit for a log line: quoted, with control and non-ASCII bytes escaped, so a key
// built from outside text cannot forge log lines.
std::string QuoteKey(std::string_view key);

} // namespace services
