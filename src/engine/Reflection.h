#pragma once
// Reflection: each component type (and each nested record) registers its name, its
// editor-set fields and its bindable methods, in its own .cpp:
//
//   static const auto registration = engine::Register<LevelLoader>("LevelLoader")
//       .Field("playBtn", &LevelLoader::playBtn)
//       .Method("LoadLevel", &LevelLoader::LoadLevel);
//
// Content sets fields and binds clicks by these names; scripts and the story runner call
// methods by name. Overloads are told apart by their number of arguments. A call with wrong
// arguments fails as a value (CallResult), never as a crash.

#include "engine/FieldType.h"
#include "engine/FieldTypes.h"
#include "engine/Value.h"

#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace engine {

class Component;
class LoadContext;
class Object;
class SignalBase;

struct FieldInfo {
    std::string name;
    const FieldType* type = nullptr;
    // Given the owning object (a Component* for component types, the record itself for
    // records), returns the field's address.
    std::function<void*(void* owner)> access;
};

struct CallResult {
    bool ok = false;
    Value value; // Null for methods without a result
    std::string error;

    static CallResult Fail(std::string why) { return CallResult{false, Value(), std::move(why)}; }
};

// How a call converts its arguments.
struct CallOptions {
    // Script words: an unquoted 12 or true may stand for the text "12" or "true".
    bool wordsMayBeText = false;
};

struct MethodInfo {
    std::string name;
    std::size_t arity = 0;
    bool isStatic = false;
    // The converter of each argument: the same field types that content fields use.
    std::vector<const FieldType*> argumentTypes;
    // What a call answers: Bool, Int (integers and enums), Double, String, or Null when the
    // method returns nothing a value can hold. Lets a story check where a result goes.
    Value::Kind resultKind = Value::Kind::Null;
    // Converts `args` through ctx and, unless `dryRun`, calls; a failed conversion is a failed
    // result (its reason also in ctx). Callers use Invoke and Check.
    std::function<CallResult(Component* target, std::span<const Value> args, LoadContext& ctx,
                             bool dryRun)>
        run;

    // Converts and calls. A wrong argument count or an argument that does not convert (an
    // enum name it does not know, an integer beyond its type's range) fails as a value
    // naming the argument; nothing is called then.
    CallResult Invoke(Component* target, std::span<const Value> args,
                      const CallOptions& options = {}) const;
    // The load-time dry run: converts every argument without calling. On failure reports
    // through ctx.Fail with the pointer at args/N (relative to ctx's pointer).
    bool Check(std::span<const Value> args, LoadContext& ctx) const;
};

// A signal by name, for scripts (`expect signal`): its owner's member, or a class-level one.
struct SignalInfo {
    std::string name;
    bool isStatic = false;
    std::function<const SignalBase*(Component* owner)> access; // owner null when static
};

class TypeInfo {
public:
    enum class Kind { Component, Record, Class };

    std::string name;
    Kind kind = Kind::Component;
    // The registered base type, looked up on first use: registrations run while the program
    // initialises, in no fixed order across files, so a base may register after its subtype.
    std::optional<std::type_index> baseType;
    const TypeInfo* Base() const;
    std::function<Component*()> factory; // components only; null for abstract types
    // Whether the type (or a base between it and Component) has its own Update / FixedUpdate:
    // the frame's passes call only those that do.
    bool updates = true;
    bool fixedUpdates = true;
    std::vector<FieldInfo> fields; // own fields; bases are searched too
    std::vector<MethodInfo> methods;
    std::vector<SignalInfo> signals;

    bool IsA(const TypeInfo& other) const;
    const FieldInfo* FindField(std::string_view fieldName) const;
    const MethodInfo* FindMethod(std::string_view methodName, std::size_t arity) const;
    bool HasMethodNamed(std::string_view methodName) const;
    const SignalInfo* FindSignal(std::string_view signalName) const;
    std::vector<const FieldInfo*> AllFields() const; // bases first

private:
    mutable const TypeInfo* resolvedBase = nullptr;
};

class TypeRegistry {
public:
    // A name belongs to one C++ type: declaring it again for the same type returns the same
    // TypeInfo; for another type it is a registration fault that stops the program before
    // main, naming both types.
    static TypeInfo& Declare(std::string_view name, std::type_index type, TypeInfo::Kind kind);
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index type);
    static std::vector<const TypeInfo*> All();
    // The first type whose base never registered, for the start-up check; empty if none.
    static std::string CheckBases();
};

// Printing of references to components: a text label as its text, a button as
// "active,interactable", and so on. Components override Component::Describe.
std::string DescribeComponent(const Component* component);
FieldSlot ComponentFieldSlot(Component& component, std::string_view fieldName);
// A field by a dotted and indexed path ("config.removeEpisodeAdCost", "items[2].price"), as
// content overrides and scripts name them; empty with the reason otherwise.
FieldSlot ComponentFieldPath(Component& component, std::string_view path, std::string& error);

// ---- Field types ---------------------------------------------------------------------

// Names for enum fields and arguments; specialise to let content use names.
template <class E> struct EnumNames {
    static constexpr std::span<const std::pair<const char*, int>> names{};
};

// For an enum whose values run from 0 to `last`: true when the names table has one entry per
// value, in order. Specialisations check their table with it, so a value added to the enum
// without a name (or a name out of step) does not compile:
//   static_assert(engine::NamesCoverEnum(table, TextAlign::LowerRight));
template <class E, std::size_t N>
constexpr bool NamesCoverEnum(const std::pair<const char*, int> (&table)[N], E last) {
    if (N != static_cast<std::size_t>(last) + 1) {
        return false;
    }
    for (std::size_t i = 0; i < N; ++i) {
        if (table[i].second != static_cast<int>(i)) {
            return false;
        }
    }
    return true;
}

namespace detail {

bool AssignInt(std::int64_t& out, const Value& value, LoadContext& ctx, std::int64_t min,
               std::int64_t max);
bool AssignDouble(double& out, const Value& value, LoadContext& ctx);
// A number a float field can hold: casting a larger one is undefined.
bool FitsFloat(double value, double max, LoadContext& ctx);
bool AssignBool(bool& out, const Value& value, LoadContext& ctx);
bool AssignString(std::string& out, const Value& value, LoadContext& ctx);
bool AssignEnum(int& out, const Value& value, LoadContext& ctx,
                std::span<const std::pair<const char*, int>> names, const std::string& typeName);
std::string PrintEnum(int value, std::span<const std::pair<const char*, int>> names);
std::string PrintDouble(double value);
bool FailElementCount(LoadContext& ctx, std::size_t want, std::size_t got);
bool ArrayExpected(LoadContext& ctx, const Value& value);
const TypeInfo* RecordInfo(std::type_index type);
bool AssignRecord(void* target, const TypeInfo& info, const Value& value, LoadContext& ctx);
std::string PrintRecord(const void* target, const TypeInfo& info);
FieldSlot RecordMember(void* target, const TypeInfo& info, std::string_view name);
void PushIndex(LoadContext& ctx, std::size_t index);
void PopPointer(LoadContext& ctx);

template <class T> class IntFieldType final : public FieldType {
public:
    std::string TypeName() const override { return "integer"; }
    bool Assign(void* target, const Value& value, LoadContext& ctx) const override {
        std::int64_t v = 0;
        if (!AssignInt(v, value, ctx, std::numeric_limits<T>::min(),
                       std::numeric_limits<T>::max())) {
            return false;
        }
        *static_cast<T*>(target) = static_cast<T>(v);
        return true;
    }
    std::string Print(const void* target) const override {
        return std::to_string(*static_cast<const T*>(target));
    }
};

template <class T> class FloatFieldType final : public FieldType {
public:
    std::string TypeName() const override { return "number"; }
    bool Assign(void* target, const Value& value, LoadContext& ctx) const override {
        double v = 0;
        if (!AssignDouble(v, value, ctx) || !FitsFloat(v, std::numeric_limits<T>::max(), ctx)) {
            return false;
        }
        *static_cast<T*>(target) = static_cast<T>(v);
        return true;
    }
    std::string Print(const void* target) const override {
        return PrintDouble(*static_cast<const T*>(target));
    }
};

class BoolFieldType final : public FieldType {
public:
    std::string TypeName() const override { return "boolean"; }
    bool Assign(void* target, const Value& value, LoadContext& ctx) const override {
        return AssignBool(*static_cast<bool*>(target), value, ctx);
    }
    std::string Print(const void* target) const override {
        return *static_cast<const bool*>(target) ? "true" : "false";
    }
};

class StringFieldType final : public FieldType {
public:
    std::string TypeName() const override { return "text"; }
    bool Assign(void* target, const Value& value, LoadContext& ctx) const override {
        return AssignString(*static_cast<std::string*>(target), value, ctx);
    }
    std::string Print(const void* target) const override {
        return *static_cast<const std::string*>(target);
    }
};

template <class E> class EnumFieldType final : public FieldType {
public:
    std::string TypeName() const override { return "enum"; }
    bool Assign(void* target, const Value& value, LoadContext& ctx) const override {
        int v = 0;
        if (!AssignEnum(v, value, ctx, EnumNames<E>::names, TypeName())) {
            return false;
        }
        *static_cast<E*>(target) = static_cast<E>(v);
        return true;
    }
    std::string Print(const void* target) const override {
        return PrintEnum(static_cast<int>(*static_cast<const E*>(target)), EnumNames<E>::names);
    }
};

template <class T> class VectorFieldType final : public FieldType {
public:
    std::string TypeName() const override { return "array of " + FieldTypeOf<T>().TypeName(); }
    bool Assign(void* target, const Value& value, LoadContext& ctx) const override {
        if (!value.IsArray()) {
            return ArrayExpected(ctx, value);
        }
        auto& vec = *static_cast<std::vector<T>*>(target);
        std::vector<T> result(value.Items().size());
        for (std::size_t i = 0; i < result.size(); ++i) {
            PushIndex(ctx, i);
            const bool ok = FieldTypeOf<T>().Assign(&result[i], value.Items()[i], ctx);
            PopPointer(ctx);
            if (!ok) {
                return false;
            }
        }
        vec = std::move(result);
        return true;
    }
    std::string Print(const void* target) const override {
        const auto& vec = *static_cast<const std::vector<T>*>(target);
        std::string out = "[";
        for (std::size_t i = 0; i < vec.size(); ++i) {
            if (i) {
                out += ',';
            }
            out += FieldTypeOf<T>().Print(&vec[i]);
        }
        return out + "]";
    }
    FieldSlot Element(void* target, std::size_t index) const override {
        auto& vec = *static_cast<std::vector<T>*>(target);
        if (index >= vec.size()) {
            return {};
        }
        return {&vec[index], &FieldTypeOf<T>()};
    }
};

template <class T> class RecordFieldType final : public FieldType {
public:
    std::string TypeName() const override {
        const TypeInfo* info = RecordInfo(typeid(T));
        return info ? info->name : "unregistered record";
    }
    bool Assign(void* target, const Value& value, LoadContext& ctx) const override {
        return AssignRecord(target, *RecordInfo(typeid(T)), value, ctx);
    }
    std::string Print(const void* target) const override {
        return PrintRecord(target, *RecordInfo(typeid(T)));
    }
    FieldSlot Member(void* target, std::string_view name) const override {
        return RecordMember(target, *RecordInfo(typeid(T)), name);
    }
};

template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};

} // namespace detail

template <class T> const FieldType& FieldTypeOf() {
    if constexpr (CustomFieldType<T>::defined) {
        return CustomFieldType<T>::Get();
    } else if constexpr (std::is_same_v<T, bool>) {
        static const detail::BoolFieldType type;
        return type;
    } else if constexpr (std::is_enum_v<T>) {
        static const detail::EnumFieldType<T> type;
        return type;
    } else if constexpr (std::is_integral_v<T>) {
        static const detail::IntFieldType<T> type;
        return type;
    } else if constexpr (std::is_floating_point_v<T>) {
        static const detail::FloatFieldType<T> type;
        return type;
    } else if constexpr (std::is_same_v<T, std::string>) {
        static const detail::StringFieldType type;
        return type;
    } else if constexpr (detail::IsVector<T>::value) {
        static const detail::VectorFieldType<typename detail::IsVector<T>::Element> type;
        return type;
    } else {
        static const detail::RecordFieldType<T> type;
        return type;
    }
}

// ---- Method binding ------------------------------------------------------------------

namespace detail {

template <class R> Value ResultToValue(R&& r) {
    using D = std::decay_t<R>;
    if constexpr (std::is_same_v<D, bool>) {
        return Value(static_cast<bool>(r));
    } else if constexpr (std::is_enum_v<D>) {
        return Value(static_cast<std::int64_t>(r));
    } else if constexpr (std::is_integral_v<D>) {
        return Value(static_cast<std::int64_t>(r));
    } else if constexpr (std::is_floating_point_v<D>) {
        return Value(static_cast<double>(r));
    } else if constexpr (std::is_convertible_v<D, std::string>) {
        return Value(std::string(r));
    } else {
        return Value();
    }
}

// The kind ResultToValue makes of an R.
template <class R> constexpr Value::Kind ResultKind() {
    using D = std::decay_t<R>;
    if constexpr (std::is_void_v<D>) {
        return Value::Kind::Null;
    } else if constexpr (std::is_same_v<D, bool>) {
        return Value::Kind::Bool;
    } else if constexpr (std::is_enum_v<D> || std::is_integral_v<D>) {
        return Value::Kind::Int;
    } else if constexpr (std::is_floating_point_v<D>) {
        return Value::Kind::Double;
    } else if constexpr (std::is_convertible_v<D, std::string>) {
        return Value::Kind::String;
    } else {
        return Value::Kind::Null;
    }
}

// Reads argument `index` into `slot` with the pointer at /index.
bool AssignArgument(const FieldType& type, void* slot, const Value& value, std::size_t index,
                    LoadContext& ctx);
CallResult ArgumentFailure(std::size_t index, const LoadContext& ctx);

// The index of the first argument that does not convert, or sizeof...(A) if all do.
template <class... A, std::size_t... I>
std::size_t ConvertArguments(std::tuple<A...>& out, std::span<const Value> args, LoadContext& ctx,
                             std::index_sequence<I...>) {
    std::size_t bad = sizeof...(A);
    [[maybe_unused]] auto one = [&](std::size_t index, const FieldType& type, void* slot) {
        if (bad == sizeof...(A) && !AssignArgument(type, slot, args[index], index, ctx)) {
            bad = index;
        }
    };
    (one(I, FieldTypeOf<A>(), &std::get<I>(out)), ...);
    return bad;
}

} // namespace detail

template <class T> class Registration {
public:
    explicit Registration(std::string_view name)
        : info(TypeRegistry::Declare(name, typeid(T), KindOf())) {
        if constexpr (std::is_base_of_v<Component, T> && !std::is_same_v<Component, T> &&
                      !std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            info.factory = [] { return static_cast<Component*>(new T()); };
        }
        if constexpr (std::is_base_of_v<Component, T> && !std::is_same_v<Component, T>) {
            // Named through T, a hook no class on the way overrides is still Component's.
            info.updates = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
            info.fixedUpdates = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
        }
    }

    template <class B> Registration& Base() {
        static_assert(std::is_base_of_v<B, T>);
        info.baseType = std::type_index(typeid(B));
        return *this;
    }

    template <class F, class C> Registration& Field(std::string name, F C::*member) {
        static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
        FieldInfo field{std::move(name), &FieldTypeOf<F>(), {}};
        field.access = [member](void* owner) -> void* {
            if constexpr (std::is_base_of_v<Component, T>) {
                return &(static_cast<C*>(static_cast<T*>(static_cast<Component*>(owner)))->*member);
            } else {
                return &(static_cast<C*>(static_cast<T*>(owner))->*member);
            }
        };
        info.fields.push_back(std::move(field));
        return *this;
    }

    template <class R, class C, class... A>
    Registration& Method(std::string name, R (C::*fn)(A...)) {
        AddMethod<R, A...>(std::move(name), false, [fn](Component* target, auto&&... args) -> R {
            return (static_cast<T*>(target)->*fn)(std::forward<decltype(args)>(args)...);
        });
        return *this;
    }

    template <class R, class C, class... A>
    Registration& Method(std::string name, R (C::*fn)(A...) const) {
        AddMethod<R, A...>(std::move(name), false, [fn](Component* target, auto&&... args) -> R {
            return (static_cast<const T*>(target)->*fn)(std::forward<decltype(args)>(args)...);
        });
        return *this;
    }

    // A signal that scripts may count: a member, or a class-level (static) one.
    template <class S, class C> Registration& Signal(std::string name, S C::*member) {
        static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
        static_assert(std::is_base_of_v<Component, T>, "member signals of components only");
        info.signals.push_back(
            SignalInfo{std::move(name), false, [member](Component* owner) -> const SignalBase* {
                           return &(static_cast<T*>(owner)->*member);
                       }});
        return *this;
    }
    template <class S> Registration& Signal(std::string name, S* global) {
        info.signals.push_back(SignalInfo{
            std::move(name), true, [global](Component*) -> const SignalBase* { return global; }});
        return *this;
    }

    template <class R, class... A> Registration& Static(std::string name, R (*fn)(A...)) {
        AddMethod<R, A...>(std::move(name), true, [fn](Component*, auto&&... args) -> R {
            return fn(std::forward<decltype(args)>(args)...);
        });
        return *this;
    }

    const TypeInfo& Info() const { return info; }

private:
    static TypeInfo::Kind KindOf() {
        if constexpr (std::is_base_of_v<Component, T>) {
            return TypeInfo::Kind::Component;
        } else if constexpr (std::is_default_constructible_v<T> &&
                             std::is_copy_constructible_v<T>) {
            return TypeInfo::Kind::Record;
        } else {
            return TypeInfo::Kind::Class;
        }
    }

    template <class R, class... A, class Fn>
    void AddMethod(std::string name, bool isStatic, Fn call) {
        MethodInfo method;
        method.name = std::move(name);
        method.arity = sizeof...(A);
        method.isStatic = isStatic;
        method.argumentTypes = {&FieldTypeOf<std::decay_t<A>>()...};
        method.resultKind = detail::ResultKind<R>();
        method.run = [call](Component* target, std::span<const Value> args, LoadContext& ctx,
                            bool dryRun) -> CallResult {
            std::tuple<std::decay_t<A>...> converted;
            const std::size_t bad =
                detail::ConvertArguments(converted, args, ctx, std::index_sequence_for<A...>{});
            if (bad != sizeof...(A)) {
                return detail::ArgumentFailure(bad, ctx);
            }
            if (dryRun) {
                return CallResult{true, Value(), {}};
            }
            auto bound = [&](auto&... a) -> R { return call(target, a...); };
            if constexpr (std::is_void_v<R>) {
                std::apply(bound, converted);
                return CallResult{true, Value(), {}};
            } else {
                return CallResult{true, detail::ResultToValue(std::apply(bound, converted)), {}};
            }
        };
        info.methods.push_back(std::move(method));
    }

    TypeInfo& info;
};

template <class T> Registration<T> Register(std::string_view name) {
    return Registration<T>(name);
}

template <class T> const TypeInfo& TypeOf() {
    const TypeInfo* info = TypeRegistry::Find(typeid(T));
    if (!info) {
        // Programming error: every component type registers itself.
        std::abort();
    }
    return *info;
}

} // namespace engine
