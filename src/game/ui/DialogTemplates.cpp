/*
 * Reads, prints and addresses the template table as one content field, handing each entry to the
 * engine's own TemplateRef type.
 */
#include "game/ui/DialogTemplates.h"

#include "engine/LoadContext.h"

namespace game::detail {

bool DialogTemplatesType::Assign(void* target, const engine::Value& value,
                                 engine::LoadContext& ctx) const {
    if (!value.IsArray()) {
        return engine::detail::ArrayExpected(ctx, value);
    }
    if (value.Items().size() != static_cast<std::size_t>(dialogTypeCount)) {
        return engine::detail::FailElementCount(ctx, dialogTypeCount, value.Items().size());
    }
    // Filled aside and copied over the target at the end, so an array that fails at any entry
    // leaves the target unchanged.
    DialogTemplates table;
    const engine::FieldType& element = engine::FieldTypeOf<engine::TemplateRef>();
    for (std::size_t i = 0; i < table.kinds.size(); ++i) {
        engine::PointerScope scope(ctx, i);
        if (!element.Assign(&table.kinds[i], value.Items()[i], ctx)) {
            return false;
        }
    }
    *static_cast<DialogTemplates*>(target) = table;
    return true;
}

std::string DialogTemplatesType::Print(const void* target) const {
    const auto& table = *static_cast<const DialogTemplates*>(target);
    std::string out = "[";
    for (std::size_t i = 0; i < table.kinds.size(); ++i) {
        // Entries are joined by commas without spaces, and an empty one prints as none.
        out += (i ? "," : "") + (table.kinds[i] ? table.kinds[i].name : std::string("none"));
    }
    return out + "]";
}

engine::FieldSlot DialogTemplatesType::Element(void* target, std::size_t index) const {
    auto& table = *static_cast<DialogTemplates*>(target);
    // An index of 17 or more gives an empty slot rather than an address past the array.
    if (index >= table.kinds.size()) {
        return {};
    }
    return {&table.kinds[index], &engine::FieldTypeOf<engine::TemplateRef>()};
}

} // namespace game::detail
