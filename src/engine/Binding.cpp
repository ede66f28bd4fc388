/*
 * Turns a content object into a checked call and runs it on demand. BindingType::Assign rejects
 * bad keys, names and arguments at load, then stores the method, its type name and the argument
 * values, and hands the target path to the field type of component references. Binding::Invoke
 * later looks the target up and passes everything to InvokeGuarded.
 */
#include "engine/Binding.h"

#include "engine/Call.h"
#include "engine/LoadContext.h"
#include "engine/Log.h"
#include "engine/Object.h"

namespace engine {

CallResult Binding::Invoke() const {
    // An unbound call fails without a log line; the failures below are logged as well as returned.
    if (!method) {
        return CallResult::Fail("unbound call");
    }
    Component* component = nullptr;
    if (!method->isStatic) {
        // The reference is read anew on each run, because the component may have been destroyed
        // since the content loaded.
        component = target.Get();
        if (!component) {
            Log::Error("Bound call " + typeName + "." + method->name + ": its target is gone");
            return CallResult::Fail("target is gone");
        }
    }
    CallResult result = InvokeGuarded("bound call " + Describe(), *method, component, args);
    if (!result.ok) {
        Log::Error("Bound call " + Describe() + ": " + result.error);
    }
    return result;
}

std::string Binding::Describe() const {
    return method ? typeName + "." + method->name : "none";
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
    if (!call || !call->IsString()) {
        PointerScope scope(ctx, "call");
        return ctx.Fail("expected \"Type.Method\"");
    }
    std::vector<Value> args;
    if (const Value* a = value.Find("args")) {
        if (!a->IsArray()) {
            PointerScope scope(ctx, "args");
            return ctx.Fail("expected an array of arguments");
        }
        args = a->Items();
    }
    // The binding is still untouched here, so a bad key, name or argument leaves its old contents
    // in place.
    if (!CheckCall(call->AsString(), args, ctx)) {
        return false;
    }
    // CheckCall has just resolved the same name and argument count, so type and method are found
    // here and the message is not needed.
    std::string ignored;
    const ResolvedCall resolved = ResolveCall(call->AsString(), args.size(), ignored);
    const MethodInfo* method = resolved.method;
    const std::string& typeName = resolved.type->name;
    binding.method = method;
    binding.typeName = typeName;
    binding.args = std::move(args);
    // A class-level operation runs without a component, so "target" is not read for it.
    if (method->isStatic) {
        return true;
    }
    const Value* path = value.Find("target");
    if (!path || !path->IsString()) {
        PointerScope scope(ctx, "target");
        return ctx.Fail("a method of a component needs a \"target\" object path");
    }
    PointerScope scope(ctx, "target");
    // The type is added so that the reference picks the right component: "Canvas/Loader" with
    // "LevelLoader.LoadLevel" becomes "Canvas/Loader@LevelLoader".
    return FieldTypeOf<Ref<Component>>().Assign(&binding.target,
                                                Value(path->AsString() + "@" + typeName), ctx);
}

std::string BindingType::Print(const void* target) const {
    return static_cast<const Binding*>(target)->Describe();
}

} // namespace detail
} // namespace engine
