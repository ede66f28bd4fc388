#include "engine/Binding.h"

#include "engine/ErrorGuard.h"
#include "engine/LoadContext.h"
#include "engine/Log.h"
#include "engine/Object.h"

namespace engine {

CallResult Binding::Invoke() const {
    if (!method) {
        return CallResult::Fail("unbound call");
    }
    Component* component = nullptr;
    if (!method->isStatic) {
        component = target.Get();
        if (!component) {
            Log::Error("Bound call " + typeName + "." + method->name + ": its target is gone");
            return CallResult::Fail("target is gone");
        }
    }
    CallResult result;
    const bool ran = GuardedCall("bound call " + typeName + "." + method->name, component,
                                 [&] { result = method->invoke(component, args); });
    if (ran && !result.ok) {
        Log::Error("Bound call " + typeName + "." + method->name + ": " + result.error);
    }
    return result;
}

std::string Binding::Describe() const {
    return method ? typeName + "." + method->name : "none";
}

std::string CheckArguments(const MethodInfo& method, const std::vector<Value>& args) {
    if (args.size() != method.arity) {
        return method.name + " takes " + std::to_string(method.arity) + " argument(s), " +
               std::to_string(args.size()) + " given";
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& want = method.argumentTypes[i];
        const Value& arg = args[i];
        const bool ok = (want == "integer" && arg.IsInt()) ||
                        (want == "number" && arg.IsNumber()) ||
                        (want == "boolean" && arg.IsBool()) ||
                        (want == "text" && (arg.IsString() || arg.IsNumber())) ||
                        (want == "enum" && (arg.IsInt() || arg.IsString()));
        if (!ok) {
            return "argument " + std::to_string(i + 1) + " of " + method.name + " must be " + want +
                   ", found " + arg.KindName();
        }
    }
    return {};
}

namespace detail {

bool BindingType::Assign(void* target, const Value& value, LoadContext& ctx) const {
    auto& binding = *static_cast<Binding*>(target);
    if (!value.IsObject()) {
        return ctx.Fail(
            "expected a binding {\"target\": path, \"call\": \"Type.Method\", \"args\": [...]}");
    }
    for (const auto& [key, v] : value.GetMembers()) {
        if (key != "target" && key != "call" && key != "args") {
            PointerScope scope(ctx, key);
            return ctx.Fail("unknown binding key \"" + key + "\"");
        }
    }
    const Value* call = value.Find("call");
    if (!call || !call->IsString() || call->AsString().find('.') == std::string::npos) {
        PointerScope scope(ctx, "call");
        return ctx.Fail("expected \"Type.Method\"");
    }
    const std::string& text = call->AsString();
    const std::string typeName = text.substr(0, text.find('.'));
    const std::string methodName = text.substr(text.find('.') + 1);
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type) {
        PointerScope scope(ctx, "call");
        return ctx.Fail("unknown type \"" + typeName + "\"");
    }
    std::vector<Value> args;
    if (const Value* a = value.Find("args")) {
        if (!a->IsArray()) {
            PointerScope scope(ctx, "args");
            return ctx.Fail("expected an array of arguments");
        }
        args = a->Items();
    }
    const MethodInfo* method = type->FindMethod(methodName, args.size());
    if (!method) {
        PointerScope scope(ctx, "call");
        if (type->HasMethodNamed(methodName)) {
            return ctx.Fail(typeName + "." + methodName + " takes no " +
                            std::to_string(args.size()) + " argument(s)");
        }
        return ctx.Fail(typeName + " has no bindable method \"" + methodName + "\"");
    }
    if (std::string why = CheckArguments(*method, args); !why.empty()) {
        PointerScope scope(ctx, "args");
        return ctx.Fail(why);
    }
    binding.method = method;
    binding.typeName = typeName;
    binding.args = std::move(args);
    if (method->isStatic) {
        return true;
    }
    const Value* path = value.Find("target");
    if (!path || !path->IsString()) {
        PointerScope scope(ctx, "target");
        return ctx.Fail("a method of a component needs a \"target\" object path");
    }
    PointerScope scope(ctx, "target");
    return FieldTypeOf<Ref<Component>>().Assign(&binding.target,
                                                Value(path->AsString() + "@" + typeName), ctx);
}

std::string BindingType::Print(const void* target) const {
    return static_cast<const Binding*>(target)->Describe();
}

} // namespace detail
} // namespace engine
