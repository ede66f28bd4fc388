#pragma once

#include "engine/FieldType.h"

namespace engine {

// A 32-bit integer that content may not set below zero, such as a price: content that claims
// one is refused where it is read, with its file and pointer, as any value that does not fit.
// It reads and compares as the int it holds.
struct NonNegativeInt {
    int value = 0;
    constexpr NonNegativeInt() = default;
    constexpr NonNegativeInt(int v) : value(v) {} // NOLINT: an int in code is taken as it is
    constexpr operator int() const { return value; }
};

namespace detail {

class NonNegativeIntType final : public FieldType {
public:
    std::string TypeName() const override { return "integer, zero or more"; }
    bool Assign(void* target, const Value& value, LoadContext& ctx) const override;
    std::string Print(const void* target) const override;
};

} // namespace detail

template <> struct CustomFieldType<NonNegativeInt> {
    static constexpr bool defined = true;
    static const FieldType& Get() {
        static const detail::NonNegativeIntType type;
        return type;
    }
};

} // namespace engine
