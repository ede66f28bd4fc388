/*
 * Checks a JSON object against a list of allowed keys, so that a misspelt key stops the load
 * instead of being silently ignored.
 */
#include "engine/ContentRead.h"

#include <algorithm>
#include <string>

namespace engine {

bool CheckMembers(const Value& object, std::initializer_list<std::string_view> keys,
                  std::string_view what, LoadContext& ctx) {
    if (!object.IsObject()) {
        return ctx.Fail("expected a " + std::string(what) + " object");
    }
    for (const auto& [key, value] : object.GetMembers()) {
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
            // Entered before Fail, so the reported pointer names the unknown key.
            PointerScope scope(ctx, key);
            return ctx.Fail("unknown " + std::string(what) + " key \"" + key + "\"");
        }
    }
    return true;
}

} // namespace engine
