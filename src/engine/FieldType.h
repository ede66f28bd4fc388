#pragma once
// The converter between content values and one C++ type: what a field, an argument or an
// element of that type reads and prints. Reflection.h gives every type its converter
// (`FieldTypeOf<T>()`); FieldTypes.h has the engine's own kinds.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class LoadContext;
class Object;
class TypeInfo;
class FieldType;
class Value;

// A typed place in memory: a field, an element of an array field, a member of a record.
struct FieldSlot {
    void* ptr = nullptr;
    const FieldType* type = nullptr;
    explicit operator bool() const { return ptr && type; }
};

class FieldType {
public:
    virtual ~FieldType() = default;
    virtual std::string TypeName() const = 0;
    // Reads a content or script value into `target`; on failure reports through ctx.Fail.
    virtual bool Assign(void* target, const Value& value, LoadContext& ctx) const = 0;
    // The scenario runner's printed form.
    virtual std::string Print(const void* target) const = 0;
    virtual FieldSlot Member(void* /*target*/, std::string_view /*name*/) const { return {}; }
    virtual FieldSlot Element(void* /*target*/, std::size_t /*index*/) const { return {}; }
    // The object a reference field points at; null for other fields.
    virtual Object* Referent(void* /*target*/) const { return nullptr; }
    // References to objects and components, which may be set to none.
    virtual bool IsReference() const { return false; }
};

// Types with their own field type (references, sprites, colours, ...) specialise this.
template <class T> struct CustomFieldType { static constexpr bool defined = false; };

template <class T> const FieldType& FieldTypeOf();
template <class T> const TypeInfo& TypeOf();

} // namespace engine
