/*
 * Reads content into a NonNegativeInt and prints it back as decimal text, refusing values below
 * zero or above the int maximum.
 */
#include "engine/NonNegativeInt.h"

#include "engine/LoadContext.h"
#include "engine/Reflection.h"

#include <cstdint>
#include <limits>

namespace engine::detail {

bool NonNegativeIntType::Assign(void* target, const Value& value, LoadContext& ctx) const {
    std::int64_t v = 0;
    // The lower bound is left open so that -5 passes here and fails below with its own message.
    if (!AssignInt(v, value, ctx, std::numeric_limits<std::int64_t>::min(),
                   std::numeric_limits<int>::max())) {
        return false;
    }
    if (v < 0) {
        return ctx.Fail("integer " + std::to_string(v) + " is below zero");
    }
    static_cast<NonNegativeInt*>(target)->value = static_cast<int>(v);
    return true;
}

std::string NonNegativeIntType::Print(const void* target) const {
    return std::to_string(static_cast<const NonNegativeInt*>(target)->value);
}

} // namespace engine::detail
