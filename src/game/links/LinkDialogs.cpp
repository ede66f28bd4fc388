/*
 * Lets a LinkDialogs value be assigned, printed and indexed like the plain object array it wraps,
 * by passing the address of `items` to the engine's type for that vector; Assign alone adds a
 * rule, the minimum length.
 */
#include "game/links/LinkDialogs.h"

#include "engine/LoadContext.h"
#include "engine/Reflection.h"

namespace game::detail {
namespace {

const engine::FieldType& ItemsType() {
    return engine::FieldTypeOf<std::vector<engine::Ref<engine::Object>>>();
}

} // namespace

bool LinkDialogsType::Assign(void* target, const engine::Value& value,
                             engine::LoadContext& ctx) const {
    if (!value.IsArray()) {
        return engine::detail::ArrayExpected(ctx, value);
    }
    // Null entries count too, so nine nulls pass this test and eight paths fail it. A value
    // refused here leaves `items` as it was.
    if (value.Items().size() < LinkDialogs::minimumCount) {
        return ctx.Fail("expected at least " + std::to_string(LinkDialogs::minimumCount) +
                        " entries, found " + std::to_string(value.Items().size()));
    }
    return ItemsType().Assign(&static_cast<LinkDialogs*>(target)->items, value, ctx);
}

std::string LinkDialogsType::Print(const void* target) const {
    return ItemsType().Print(&static_cast<const LinkDialogs*>(target)->items);
}

engine::FieldSlot LinkDialogsType::Element(void* target, std::size_t index) const {
    return ItemsType().Element(&static_cast<LinkDialogs*>(target)->items, index);
}

} // namespace game::detail
