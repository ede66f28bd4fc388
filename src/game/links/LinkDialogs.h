#pragma once

#include "engine/FieldTypes.h"
#include "engine/Handle.h"

#include <vector>

namespace engine {
class Object;
}

namespace game {

// The links panel's panels, shown and hidden by index. It uses indices up to 8, so content
// must give at least nine entries (an object path or null each); fewer stops the start.
struct LinkDialogs {
    static constexpr std::size_t minimumCount = 9;
    std::vector<engine::Ref<engine::Object>> items;
};

namespace detail {
class LinkDialogsType final : public engine::FieldType {
public:
    std::string TypeName() const override { return "array of at least 9 panels"; }
    bool Assign(void* target, const engine::Value& value, engine::LoadContext& ctx) const override;
    std::string Print(const void* target) const override;
    engine::FieldSlot Element(void* target, std::size_t index) const override;
};
} // namespace detail

} // namespace game

template <> struct engine::CustomFieldType<game::LinkDialogs> {
    static constexpr bool defined = true;
    static const FieldType& Get() {
        static const game::detail::LinkDialogsType type;
        return type;
    }
};
