#pragma once

#include "engine/Assets.h"
#include "engine/FieldTypes.h"
#include "game/ui/DialogType.h"

#include <array>

namespace game {

// The dialog controller's table of templates, one entry per dialog kind in kind order. In
// content it is an array of exactly 17 entries, each a template name or null (a kind that is
// never shown); a table of another length stops the start with a content error.
struct DialogTemplates {
    std::array<engine::TemplateRef, dialogTypeCount> kinds;

    const engine::TemplateRef& operator[](DialogType type) const {
        return kinds[static_cast<std::size_t>(type)];
    }
};

namespace detail {
class DialogTemplatesType final : public engine::FieldType {
public:
    std::string TypeName() const override { return "table of 17 dialog templates"; }
    bool Assign(void* target, const engine::Value& value, engine::LoadContext& ctx) const override;
    std::string Print(const void* target) const override;
    engine::FieldSlot Element(void* target, std::size_t index) const override;
};
} // namespace detail

} // namespace game

template <> struct engine::CustomFieldType<game::DialogTemplates> {
    static constexpr bool defined = true;
    static const FieldType& Get() {
        static const game::detail::DialogTemplatesType type;
        return type;
    }
};
