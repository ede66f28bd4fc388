#pragma once
// Whether two values are the same to the bit: kinds, members in order, and doubles with their
// sign (0.0 is not -0.0). Header-only, so the fuzz targets use it too.

#include "engine/Value.h"

#include <algorithm>
#include <cmath>

namespace testing_support {

inline bool SameValue(const engine::Value& a, const engine::Value& b) {
    using Kind = engine::Value::Kind;
    if (a.GetKind() != b.GetKind()) {
        return false;
    }
    switch (a.GetKind()) {
    case Kind::Null:
        return true;
    case Kind::Bool:
        return a.AsBool() == b.AsBool();
    case Kind::Int:
        return a.AsInt() == b.AsInt();
    case Kind::Double:
        return std::signbit(a.AsDouble()) == std::signbit(b.AsDouble()) &&
               a.AsDouble() == b.AsDouble();
    case Kind::String:
        return a.AsString() == b.AsString();
    case Kind::Array:
        return std::equal(a.Items().begin(), a.Items().end(), b.Items().begin(), b.Items().end(),
                          SameValue);
    case Kind::Object:
        return std::equal(a.GetMembers().begin(), a.GetMembers().end(), b.GetMembers().begin(),
                          b.GetMembers().end(), [](const auto& x, const auto& y) {
                              return x.first == y.first && SameValue(x.second, y.second);
                          });
    }
    return false;
}

} // namespace testing_support
