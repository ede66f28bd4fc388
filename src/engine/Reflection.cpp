/*
 * Keeps the registry of reflected types and uses it to read, print and call into components by
 * name. Registrations fill the registry through Declare before main; lookups on a TypeInfo then
 * walk from the type itself up through its bases. A field name or path resolves to a FieldSlot,
 * which pairs an address with the FieldType that knows how to read and print it. The helpers in
 * detail turn a Value into a C++ value, or record in the LoadContext why they could not. Bases are
 * resolved on demand, so a derived type may register before its base.
 */
#include "engine/Reflection.h"

#include "engine/Engine.h"
#include "engine/LoadContext.h"
#include "engine/Object.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <map>

namespace engine {
namespace {

// byName owns the TypeInfos and byType only borrows them; an entry must therefore never leave
// byName while byType still points to it. The transparent comparators let a string_view be looked
// up without building a string.
struct Registry {
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName;
    std::map<std::type_index, TypeInfo*> byType;
    std::map<std::string, std::type_index, std::less<>> typeOfName; // the C++ type behind a name
};

// The demangler allocates its result with malloc, hence the free, which also accepts null. When
// demangling fails, the raw type name is used.
std::string Demangled(const std::type_index& type) {
    int status = 0;
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : type.name();
    std::free(readable);
    return name;
}

// A function-local static, because registrations run during static initialization, where the order
// between source files is not fixed: the first caller builds the registry.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

// The "found ..." half of an error message. Text is quoted, so the text "12" can be told from the
// number 12; null, arrays and objects give only their kind.
std::string Found(const Value& value) {
    if (value.IsString()) {
        return std::string("text \"") + value.AsString() + "\"";
    }
    if (value.IsNull() || value.IsArray() || value.IsObject()) {
        return value.KindName();
    }
    return std::string(value.KindName()) + " " + value.ToDisplay();
}

} // namespace

// Caches the base once found. A failed lookup is not cached, so asking before the base has
// registered does no harm: a later call looks again.
const TypeInfo* TypeInfo::Base() const {
    if (!baseType) {
        return nullptr;
    }
    if (!resolvedBase) {
        resolvedBase = TypeRegistry::Find(*baseType);
    }
    return resolvedBase;
}

// Compares addresses, not names, which works because the registry keeps one TypeInfo per name. A
// type counts as being itself.
bool TypeInfo::IsA(const TypeInfo& other) const {
    // Every component type is a Component, whether or not it names a base.
    if (other.kind == Kind::Component && !other.baseType && other.name == "Component") {
        return kind == Kind::Component;
    }
    for (const TypeInfo* t = this; t; t = t->Base()) {
        if (t == &other) {
            return true;
        }
    }
    return false;
}

// The most derived type is searched first, so its field hides a base field of the same name.
const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const TypeInfo* t = this; t; t = t->Base()) {
        for (const FieldInfo& field : t->fields) {
            if (field.name == fieldName) {
                return &field;
            }
        }
    }
    return nullptr;
}

// Name and arity must both match, so overloads that differ in argument count live side by side. A
// derived method hides only the base method with the same name and the same arity.
const MethodInfo* TypeInfo::FindMethod(std::string_view methodName, std::size_t arity) const {
    for (const TypeInfo* t = this; t; t = t->Base()) {
        for (const MethodInfo& method : t->methods) {
            if (method.name == methodName && method.arity == arity) {
                return &method;
            }
        }
    }
    return nullptr;
}

// Ignores arity, so this can be true where FindMethod gives null: the name exists, but not with
// that number of arguments.
bool TypeInfo::HasMethodNamed(std::string_view methodName) const {
    for (const TypeInfo* t = this; t; t = t->Base()) {
        for (const MethodInfo& method : t->methods) {
            if (method.name == methodName) {
                return true;
            }
        }
    }
    return false;
}

const SignalInfo* TypeInfo::FindSignal(std::string_view signalName) const {
    for (const TypeInfo* t = this; t; t = t->Base()) {
        for (const SignalInfo& signal : t->signals) {
            if (signal.name == signalName) {
                return &signal;
            }
        }
    }
    return nullptr;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = this; t; t = t->Base()) {
        // Inserting at the front turns the walk from derived to base around, so the fields of the
        // root type come first and those of this type last.
        chain.insert(chain.begin(), t);
    }
    std::vector<const FieldInfo*> all;
    for (const TypeInfo* t : chain) {
        for (const FieldInfo& field : t->fields) {
            all.push_back(&field);
        }
    }
    return all;
}

// Declaring the same name and C++ type again returns the existing TypeInfo, and the kind stays the
// one given first. The reference remains valid as the registry grows, since the TypeInfo sits on
// the heap behind a unique_ptr.
TypeInfo& TypeRegistry::Declare(std::string_view name, std::type_index type, TypeInfo::Kind kind) {
    Registry& registry = TheRegistry();
    if (auto owner = registry.typeOfName.find(name);
        owner != registry.typeOfName.end() && owner->second != type) {
        // Registrations run before main: there is no log yet and nothing to recover to. Two
        // types under one name would share one TypeInfo (one factory, both types' fields).
        std::fprintf(
            stderr,
            "registration fault: type name \"%.*s\" is registered by two C++ types: %s and %s\n",
            static_cast<int>(name.size()), name.data(), Demangled(owner->second).c_str(),
            Demangled(type).c_str());
        std::abort();
    }
    // Does nothing on a repeated declaration: emplace keeps an entry that is already there, and
    // the check above has shown it holds the same type.
    registry.typeOfName.emplace(std::string(name), type);
    auto it = registry.byName.find(name);
    if (it == registry.byName.end()) {
        auto info = std::make_unique<TypeInfo>();
        info->name = std::string(name);
        info->kind = kind;
        it = registry.byName.emplace(std::string(name), std::move(info)).first;
    }
    registry.byType[type] = it->second.get();
    return *it->second;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    Registry& registry = TheRegistry();
    auto it = registry.byName.find(name);
    return it == registry.byName.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    Registry& registry = TheRegistry();
    auto it = registry.byType.find(type);
    return it == registry.byType.end() ? nullptr : it->second;
}

// Returns the first fault in name order, or an empty text when every named base resolves. It has
// to run after all registrations; earlier, a base that simply has not registered yet would be
// reported.
std::string TypeRegistry::CheckBases() {
    for (const auto& [name, info] : TheRegistry().byName) {
        if (info->baseType && !info->Base()) {
            return "type " + name + " names a base type that was never registered";
        }
    }
    return {};
}

// In name order, because the map is sorted by name, so the result does not depend on the order of
// registration.
std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> all;
    for (const auto& [name, info] : TheRegistry().byName) {
        all.push_back(info.get());
    }
    return all;
}

// Arguments are converted against the running game: references resolve at once instead of waiting
// as fixups. Without an engine the context gets neither content nor an object finder.
CallResult MethodInfo::Invoke(Component* target, std::span<const Value> args,
                              const CallOptions& options) const {
    if (args.size() != arity) {
        return CallResult::Fail(name + " takes " + std::to_string(arity) + " argument(s), " +
                                std::to_string(args.size()) + " given");
    }
    LoadContext ctx;
    ctx.deferReferences = false;
    ctx.wordsMayBeText = options.wordsMayBeText;
    if (const Engine* engine = Engine::TryGet()) {
        ctx.content = &engine->Content();
        ctx.findObject = [engine](std::string_view path) { return engine->FindObject(path); };
    }
    return run(target, args, ctx, false);
}

// A dry run of Invoke: the arguments are converted with a null target and the last flag of run set
// to true. A wrong count is reported at the caller's pointer, a bad argument below "args" with its
// index, such as args/0 for the first.
bool MethodInfo::Check(std::span<const Value> args, LoadContext& ctx) const {
    if (args.size() != arity) {
        return ctx.Fail(name + " takes " + std::to_string(arity) + " argument(s), " +
                        std::to_string(args.size()) + " given");
    }
    // References among the arguments cannot resolve before the tree exists: a scratch
    // context takes their fixups and drops them, while failures still reach `ctx`.
    const bool deferred = ctx.deferReferences;
    auto fixups = std::move(ctx.fixups);
    ctx.deferReferences = true;
    // A moved-from vector has no promised content, so it is emptied explicitly before the run
    // collects into it. What gathers there is dropped when the caller's own fixups are moved back.
    ctx.fixups.clear();
    PointerScope scope(ctx, "args");
    const bool ok = run(nullptr, args, ctx, true).ok;
    ctx.deferReferences = deferred;
    ctx.fixups = std::move(fixups);
    return ok;
}

std::string DescribeComponent(const Component* component) {
    return component ? component->Describe() : "none";
}

FieldSlot ComponentFieldSlot(Component& component, std::string_view fieldName) {
    const FieldInfo* field = component.Type().FindField(fieldName);
    if (!field) {
        return {};
    }
    return {field->access(&component), field->type};
}

// Walks a path such as "rows[2].x": "rows" is looked up on the component, [2] steps into its
// element, and "x" is looked up as a member of that element. On failure the slot is empty and
// `error` says why. The path must hold something besides dots.
FieldSlot ComponentFieldPath(Component& component, std::string_view path, std::string& error) {
    if (path.find_first_not_of('.') == std::string_view::npos) {
        error = "an empty field path";
        return {};
    }
    FieldSlot slot;
    std::size_t i = 0;
    bool first = true;
    while (i < path.size()) {
        const std::size_t end = path.find_first_of(".[", i);
        const std::string_view name =
            path.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i);
        if (!name.empty()) {
            // Only the first name is looked up on the component itself; later ones are members of
            // the slot reached so far. `first` also tells the index branch below whether there is
            // a slot to index yet.
            slot = first ? ComponentFieldSlot(component, name) : slot.type->Member(slot.ptr, name);
            if (!slot) {
                error = "no field \"" + std::string(name) + "\" in " +
                        (first ? component.Type().name : std::string(path.substr(0, i)));
                return {};
            }
            first = false;
        }
        if (end == std::string_view::npos) {
            break;
        }
        if (path[end] == '[') {
            const std::size_t close = path.find(']', end);
            std::size_t index = 0;
            const std::string_view digits = close == std::string_view::npos
                                                ? std::string_view()
                                                : path.substr(end + 1, close - end - 1);
            // Parsing into an unsigned type refuses a minus sign, and the check that ptr reached
            // the end refuses trailing characters: [-1] and [2x] are bad indexes. So are [], a
            // missing closing bracket, and an index before any field name.
            const auto [ptr, ec] =
                std::from_chars(digits.data(), digits.data() + digits.size(), index);
            if (close == std::string_view::npos || first || digits.empty() || ec != std::errc() ||
                ptr != digits.data() + digits.size()) {
                error = "bad index in \"" + std::string(path) + "\"";
                return {};
            }
            FieldSlot element = slot.type->Element(slot.ptr, index);
            if (!element) {
                error = "index " + std::to_string(index) + " is out of range in \"" +
                        std::string(path) + "\"";
                return {};
            }
            slot = element;
            i = close + 1;
            // The dot after an index is optional at this point, so "grid[1][0]" goes straight from
            // one index to the next, with an empty name between them.
            if (i < path.size() && path[i] == '.') {
                ++i;
            }
        } else {
            i = end + 1;
        }
    }
    if (!slot) {
        error = "no field in \"" + std::string(path) + "\"";
    }
    return slot;
}

namespace detail {

// Both bounds are inclusive, and `out` is written only on success, so a caller's default survives
// a failure.
bool AssignInt(std::int64_t& out, const Value& value, LoadContext& ctx, std::int64_t min,
               std::int64_t max) {
    if (value.IsInt()) {
        const std::int64_t v = value.AsInt();
        if (v < min || v > max) {
            return ctx.Fail("integer " + std::to_string(v) + " is out of range");
        }
        out = v;
        return true;
    }
    // A whole number written with a decimal point or an exponent is an integer too; its range
    // is checked as a double, before any cast could overflow.
    const double d = value.AsDouble();
    // 3.0 is taken as 3, while 3.5 falls through to the "expected an integer" failure. Infinity
    // needs the isfinite test, because truncating it gives infinity again and it would pass for a
    // whole number.
    if (value.GetKind() == Value::Kind::Double && std::isfinite(d) && std::trunc(d) == d) {
        if (d < static_cast<double>(min) || d > static_cast<double>(max)) {
            return ctx.Fail("integer " + value.ToDisplay() + " is out of range");
        }
        out = static_cast<std::int64_t>(d);
        return true;
    }
    return ctx.Fail("expected an integer, found " + Found(value));
}

bool AssignDouble(double& out, const Value& value, LoadContext& ctx) {
    if (!value.IsNumber()) {
        return ctx.Fail("expected a number, found " + Found(value));
    }
    out = value.AsDouble();
    return true;
}

// NaN compares false with everything, so the comparison with max alone would let it through;
// isfinite catches it. The absolute value makes the limit hold on both sides of zero.
bool FitsFloat(double value, double max, LoadContext& ctx) {
    if (!std::isfinite(value) || std::abs(value) > max) {
        return ctx.Fail("number " + PrintDouble(value) + " is out of range");
    }
    return true;
}

bool AssignBool(bool& out, const Value& value, LoadContext& ctx) {
    if (!value.IsBool()) {
        return ctx.Fail("expected true or false, found " + Found(value));
    }
    out = value.AsBool();
    return true;
}

bool AssignString(std::string& out, const Value& value, LoadContext& ctx) {
    // Only numbers and booleans are turned into text here; null, arrays and objects are refused
    // even among script words.
    if (ctx.wordsMayBeText && (value.IsNumber() || value.IsBool())) {
        out = value.ToDisplay();
        return true;
    }
    if (!value.IsString()) {
        return ctx.Fail("expected a text, found " + Found(value));
    }
    out = value.AsString();
    return true;
}

// Text must match a name exactly, case included. When a table of names is given, a number must
// equal one of its values: with values 0 and 2 listed, 1 is refused although it lies between them.
bool AssignEnum(int& out, const Value& value, LoadContext& ctx,
                std::span<const std::pair<const char*, int>> names, const std::string& typeName) {
    if (value.IsString()) {
        for (const auto& [name, v] : names) {
            if (value.AsString() == name) {
                out = v;
                return true;
            }
        }
        return ctx.Fail("\"" + value.AsString() + "\" is not a value of this " + typeName);
    }
    if (value.IsInt()) {
        const auto v = value.AsInt();
        if (names.empty()) {
            out = static_cast<int>(v);
            return true;
        }
        for (const auto& [name, known] : names) {
            if (known == v) {
                out = known;
                return true;
            }
        }
        return ctx.Fail(std::to_string(v) + " is out of range for this " + typeName);
    }
    return ctx.Fail("expected an enum name or number, found " + Found(value));
}

// When several names share a value, the first in the table is printed. A value without a name
// comes out as its number.
std::string PrintEnum(int value, std::span<const std::pair<const char*, int>> names) {
    for (const auto& [name, v] : names) {
        if (v == value) {
            return name;
        }
    }
    return std::to_string(value);
}

// Without a precision, to_chars writes the shortest form that reads back as the same double,
// whatever the locale. It adds no terminating null, so the text is built from the end pointer; 64
// bytes are ample for that form.
std::string PrintDouble(double value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

bool ArrayExpected(LoadContext& ctx, const Value& value) {
    return ctx.Fail("expected an array, found " + Found(value));
}

bool FailElementCount(LoadContext& ctx, std::size_t want, std::size_t got) {
    return ctx.Fail("expected " + std::to_string(want) + " elements, found " + std::to_string(got));
}

const TypeInfo* RecordInfo(std::type_index type) {
    return TypeRegistry::Find(type);
}

// Fields the value does not mention keep what they hold. Members are applied one by one and the
// first failure stops the read, so the fields before it have already changed by then.
bool AssignRecord(void* target, const TypeInfo& info, const Value& value, LoadContext& ctx) {
    if (!value.IsObject()) {
        return ctx.Fail("expected an object of " + info.name + " fields, found " + Found(value));
    }
    for (const auto& [name, item] : value.GetMembers()) {
        // Opened before the lookup, so an unknown field is reported at its own pointer and not at
        // the record's.
        PointerScope scope(ctx, name);
        const FieldInfo* field = info.FindField(name);
        if (!field) {
            return ctx.Fail("unknown field \"" + name + "\" of " + info.name);
        }
        if (!field->type->Assign(field->access(target), item, ctx)) {
            return false;
        }
    }
    return true;
}

std::string PrintRecord(const void* target, const TypeInfo& info) {
    std::string out = "{";
    bool first = true;
    for (const FieldInfo* field : info.AllFields()) {
        // Gives text such as {a=1,b=2}, with inherited fields first. The const_cast is there
        // because access takes a mutable pointer; the address is only handed to Print, which reads
        // it as const.
        out += (first ? "" : ",") + field->name + "=" +
               field->type->Print(field->access(const_cast<void*>(target)));
        first = false;
    }
    return out + "}";
}

FieldSlot RecordMember(void* target, const TypeInfo& info, std::string_view name) {
    const FieldInfo* field = info.FindField(name);
    if (!field) {
        return {};
    }
    return {field->access(target), field->type};
}

void PushIndex(LoadContext& ctx, std::size_t index) {
    ctx.PushIndex(index);
}
void PopPointer(LoadContext& ctx) {
    ctx.Pop();
}

// The scope puts the argument's index on the pointer during the conversion and takes it off again
// on success and failure alike.
bool AssignArgument(const FieldType& type, void* slot, const Value& value, std::size_t index,
                    LoadContext& ctx) {
    PointerScope scope(ctx, index);
    return type.Assign(slot, value, ctx);
}

// Counts from one for the reader: index 0 becomes "argument 1: ...". It uses the bare reason,
// because the full error would also carry the file and pointer.
CallResult ArgumentFailure(std::size_t index, const LoadContext& ctx) {
    return CallResult::Fail("argument " + std::to_string(index + 1) + ": " + ctx.reason);
}

} // namespace detail
} // namespace engine
