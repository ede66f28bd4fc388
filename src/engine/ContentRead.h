#pragma once
// Reading the engine's own content structures (layout rectangles, object keys, animation
// clips and controllers) through the same converters as component fields and call arguments,
// so a value means the same everywhere and every wrong one fails with the same words.

#include "engine/FieldTypes.h"
#include "engine/LoadContext.h"
#include "engine/Reflection.h"
#include "engine/Value.h"

#include <initializer_list>
#include <string_view>

namespace engine {

template <class T> bool ReadValue(const Value& value, T& out, LoadContext& ctx) {
    return FieldTypeOf<T>().Assign(&out, value, ctx);
}

// Reads `key` of `object` when it is there (the pointer names it on failure); an absent key
// leaves `out` as it was.
template <class T>
bool ReadMember(const Value& object, std::string_view key, T& out, LoadContext& ctx) {
    const Value* value = object.Find(key);
    if (!value) {
        return true;
    }
    PointerScope scope(ctx, key);
    return ReadValue(*value, out, ctx);
}

// Fails unless `object` is a JSON object whose keys are all among `keys`; `what` names it in
// the message ("expected a track object", "unknown track key \"targte\"").
bool CheckMembers(const Value& object, std::initializer_list<std::string_view> keys,
                  std::string_view what, LoadContext& ctx);

} // namespace engine
