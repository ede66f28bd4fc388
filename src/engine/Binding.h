#pragma once
// A call bound in content: a method of a component (or a class-level operation) with fixed
// arguments, as button clicks use them:
//   {"target": "Canvas/Loader", "call": "LevelLoader.LoadLevel", "args": [1]}
//   {"call": "CurrencyController.CreditBalance", "args": [0, 5]}
// The method and the argument types are checked when the content loads.

#include "engine/Handle.h"
#include "engine/Reflection.h"
#include "engine/Value.h"

#include <string>
#include <vector>

namespace engine {

class Component;

struct Binding {
    Ref<Component> target;
    const MethodInfo* method = nullptr;
    std::string typeName;
    std::vector<Value> args;

    // Runs the call; a target that is gone or a failing call logs an error.
    CallResult Invoke() const;
    std::string Describe() const;
};

namespace detail {
class BindingType final : public FieldType {
public:
    std::string TypeName() const override { return "binding"; }
    bool Assign(void* target, const Value& value, LoadContext& ctx) const override;
    std::string Print(const void* target) const override;
};
} // namespace detail

template <> struct CustomFieldType<Binding> {
    static constexpr bool defined = true;
    static const FieldType& Get() {
        static const detail::BindingType type;
        return type;
    }
};

} // namespace engine
