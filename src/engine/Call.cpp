/*
 * Finds a method from text such as "Type.Method" and runs it with a list of values. CallMethod
 * adds the type name and goes through CallByName, which resolves the text and passes the result to
 * Call. Call settles the target, and InvokeGuarded runs the method and turns a throw into a
 * failure. CheckCall shares the same resolution but only checks the arguments.
 */
#include "engine/Call.h"

#include "engine/Engine.h"
#include "engine/ErrorGuard.h"
#include "engine/LoadContext.h"

namespace engine {
namespace {

std::string Plural(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " argument" : " arguments");
}

} // namespace

std::string ResolvedCall::Name() const {
    return (type ? type->name : std::string("?")) + "." + (method ? method->name : "?");
}

ResolvedCall ResolveCall(std::string_view call, std::size_t argumentCount, std::string& error) {
    // Splits at the last dot, so a type name may contain dots itself: "A.B.C" is method "C" of
    // type "A.B". A missing name on either side, as in ".C" or "A.", is refused.
    const auto dot = call.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == call.size()) {
        error = "expected \"Type.Method\", found \"" + std::string(call) + "\"";
        return {};
    }
    const std::string typeName(call.substr(0, dot));
    const std::string methodName(call.substr(dot + 1));
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type) {
        error = "unknown type \"" + typeName + "\"";
        return {};
    }
    const MethodInfo* method = type->FindMethod(methodName, argumentCount);
    if (!method) {
        // Tells a wrong number of arguments from a name that does not exist.
        error = type->HasMethodNamed(methodName)
                    ? typeName + "." + methodName + " takes no " + Plural(argumentCount)
                    : typeName + " has no bindable method \"" + methodName + "\"";
        return {};
    }
    return ResolvedCall{type, method};
}

bool CheckCall(std::string_view call, std::span<const Value> args, LoadContext& ctx) {
    std::string error;
    const ResolvedCall resolved = ResolveCall(call, args.size(), error);
    if (!resolved) {
        PointerScope scope(ctx, "call");
        return ctx.Fail(error);
    }
    return resolved.method->Check(args, ctx);
}

CallResult Call(const ResolvedCall& call, std::span<const Value> args, Component* target,
                const CallOptions& options) {
    if (!call) {
        return CallResult::Fail("unresolved call");
    }
    // A target given for a class-level operation is dropped, not refused.
    if (call.IsStatic()) {
        target = nullptr;
    } else if (target) {
        // IsA also accepts a component of a derived type.
        if (!target->Type().IsA(*call.type)) {
            return CallResult::Fail(call.Name() + ": " + target->Path() + " is not a " +
                                    call.type->name);
        }
    } else {
        target = FirstLiveComponent(*call.type);
        if (!target) {
            return CallResult::Fail(call.Name() + ": there is no live " + call.type->name);
        }
    }
    CallResult result = InvokeGuarded("call " + call.Name(), *call.method, target, args, options);
    // Puts the call's name in front, as in "GameController.CoinUse: threw (see the log)".
    if (!result.ok) {
        result.error = call.Name() + ": " + result.error;
    }
    return result;
}

CallResult InvokeGuarded(std::string_view what, const MethodInfo& method, Component* target,
                         std::span<const Value> args, const CallOptions& options) {
    CallResult result;
    // After a throw the result was never assigned, so a fixed failure is returned in its place.
    if (!GuardedCall(what, target, [&] { result = method.Invoke(target, args, options); })) {
        return CallResult::Fail("threw (see the log)");
    }
    return result;
}

Component* FirstLiveComponent(const TypeInfo& type) {
    const Engine* engine = Engine::TryGet();
    return engine ? engine->FindComponent(type) : nullptr;
}

// A name that does not resolve fails here with the reason from ResolveCall alone, before any
// target is looked at.
CallResult CallByName(std::string_view call, std::span<const Value> args, Component* target,
                      const CallOptions& options) {
    std::string error;
    const ResolvedCall resolved = ResolveCall(call, args.size(), error);
    if (!resolved) {
        return CallResult::Fail(error);
    }
    return Call(resolved, args, target, options);
}

CallResult CallMethod(Component& target, std::string_view method, std::span<const Value> args,
                      const CallOptions& options) {
    // Uses the component's actual type, so the lookup starts from the most derived class and the
    // type check in Call holds.
    return CallByName(target.Type().name + "." + std::string(method), args, &target, options);
}

} // namespace engine
