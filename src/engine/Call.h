#pragma once
// Calls by name: "Type.Method" with a list of values, as content bindings, the story and
// scripts make them. One resolution for all of them:
//   - Type is a registered type; Method a bindable method of it (or of a base) taking as
//     many arguments as given (overloads differ by their number of arguments);
//   - a class-level operation (registered with Static) needs no target;
//   - a component method runs on the target given, which must be a Type, or else on the
//     first live component of Type in tree order;
//   - every argument goes through the converter of its parameter's type, the same one that
//     content fields use: enum names must name a value, integers must fit their type.
// Failures come back as values (CallResult), never as throws; a throw inside the method is
// caught, logged with its type and the component's path, and answered as a failure.
//
// Content readers check a call when they load (no call is made):
//   LoadContext ctx; ctx.file = "content/stories/ep1.json"; ctx.pointer = "/blocks/A/3";
//   if (!CheckCall("GameController.CoinUse", args, ctx)) -> ctx.error reads
//   "content/stories/ep1.json: /blocks/A/3/args/0: expected an integer, found text \"x\""

#include "engine/Reflection.h"
#include "engine/Value.h"

#include <span>
#include <string>
#include <string_view>

namespace engine {

class Component;
class LoadContext;

// A call by name whose type and method have been found.
struct ResolvedCall {
    const TypeInfo* type = nullptr;
    const MethodInfo* method = nullptr;

    explicit operator bool() const { return method != nullptr; }
    bool IsStatic() const { return method && method->isStatic; }
    std::string Name() const; // "Type.Method"
};

// Finds the type and the method for `call` and that many arguments; the reason otherwise
// ("unknown type \"Gme\"", "GameController has no bindable method \"CoinUs\"", ...).
ResolvedCall ResolveCall(std::string_view call, std::size_t argumentCount, std::string& error);

// The load-time dry run. ctx.pointer is that of the JSON object holding the call: a bad name
// is reported at /call, a bad argument at /args/N. True when a call would find its method
// and convert every argument.
bool CheckCall(std::string_view call, std::span<const Value> args, LoadContext& ctx);

// Resolves and calls (see above for the target). A throw inside the method is logged and
// comes back as a failure.
CallResult CallByName(std::string_view call, std::span<const Value> args,
                      Component* target = nullptr, const CallOptions& options = {});
CallResult Call(const ResolvedCall& call, std::span<const Value> args, Component* target = nullptr,
                const CallOptions& options = {});

// The one place a found method runs with values: on `target` (null for a class-level
// operation), guarded, so that a throw inside is logged as `what` with the target's path and
// answered as the failure "threw (see the log)". Bindings, the story and Call word their
// own failures around it.
CallResult InvokeGuarded(std::string_view what, const MethodInfo& method, Component* target,
                         std::span<const Value> args, const CallOptions& options = {});

// The component a call without a target runs on: the first live one of `type` in tree
// order; null without an engine or such a component.
Component* FirstLiveComponent(const TypeInfo& type);

// A method of this live component by name (scripts name components by selector).
CallResult CallMethod(Component& target, std::string_view method, std::span<const Value> args,
                      const CallOptions& options = {});

} // namespace engine
