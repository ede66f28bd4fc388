/*
 * Each converter is a stateless object that receives its field as a void pointer and casts it to
 * the one C++ type it serves, so pairing it with a field of another type is undefined behaviour.
 * The CustomFieldType specialisations at the end make that pairing, each giving out one shared
 * converter. The component reference template only unwraps the handle id and passes it on with the
 * TypeInfo to ordinary functions, so path handling exists once for every component type.
 */
#pragma once
// Field types of the engine's own value kinds: references to objects and components,
// colours, points, sprites, clips and templates.

#include "engine/Assets.h"
#include "engine/FieldType.h"
#include "engine/Geometry.h"
#include "engine/Handle.h"
#include "engine/Value.h"

#include <string>

namespace engine {

class Object;

namespace detail {

// Resolves `value` (a path text or null) as a reference; runs now or once the tree is built.
bool AssignObjectRef(Ref<Object>& target, const Value& value, LoadContext& ctx);
// `type` is the widest type accepted; the path text may ask for a narrower one.
bool AssignComponentRef(HandleId& target, const TypeInfo& type, const Value& value,
                        LoadContext& ctx);
std::string PrintObjectRef(const Ref<Object>& ref);
std::string PrintComponentRef(HandleId id);
// Gives an empty slot when the id no longer resolves, so the result must be tested before use.
FieldSlot ComponentRefMember(HandleId id, std::string_view name);
Object* ComponentRefObject(HandleId id);

// Member is not overridden, so an object reference offers no fields to step into, unlike a
// component reference.
class ObjectRefType final : public FieldType {
public:
    std::string TypeName() const override { return "object reference"; }
    bool Assign(void* target, const Value& value, LoadContext& ctx) const override {
        return AssignObjectRef(*static_cast<Ref<Object>*>(target), value, ctx);
    }
    std::string Print(const void* target) const override {
        return PrintObjectRef(*static_cast<const Ref<Object>*>(target));
    }
    Object* Referent(void* target) const override;
    bool IsReference() const override { return true; }
};

// Ref<T> holds just a handle id, so a component reference is assigned through its id.
template <class T> class ComponentRefType final : public FieldType {
public:
    std::string TypeName() const override { return "reference to " + TypeOf<T>().name; }
    bool Assign(void* target, const Value& value, LoadContext& ctx) const override {
        auto* ref = static_cast<Ref<T>*>(target);
        return AssignComponentRef(RawId(*ref), TypeOf<T>(), value, ctx);
    }
    std::string Print(const void* target) const override {
        return PrintComponentRef(static_cast<const Ref<T>*>(target)->Id());
    }
    // Looks through the reference: the name is searched on the component it points at, not on the
    // Ref itself.
    FieldSlot Member(void* target, std::string_view name) const override {
        return ComponentRefMember(static_cast<Ref<T>*>(target)->Id(), name);
    }
    Object* Referent(void* target) const override {
        return ComponentRefObject(static_cast<Ref<T>*>(target)->Id());
    }
    bool IsReference() const override { return true; }

private:
    // Gives write access to the id inside the Ref, so that AssignComponentRef can fill any Ref<T>
    // without knowing T. This holds only while the id is all a Ref contains; the static_assert
    // stops the build if a Ref grows beyond it.
    static HandleId& RawId(Ref<T>& ref) {
        static_assert(sizeof(Ref<T>) == sizeof(HandleId));
        return *reinterpret_cast<HandleId*>(&ref);
    }
};

// Reads hex text or an array of three or four numbers from 0 to 1. Print gives four numbers with
// two decimals, such as 1.00,0.50,0.00,1.00, which Assign does not read back.
class ColorType final : public FieldType {
public:
    std::string TypeName() const override { return "colour"; }
    bool Assign(void* target, const Value& value, LoadContext& ctx) const override;
    std::string Print(const void* target) const override;
};

class Vec2Type final : public FieldType {
public:
    std::string TypeName() const override { return "point"; }
    bool Assign(void* target, const Value& value, LoadContext& ctx) const override;
    std::string Print(const void* target) const override;
};

// Serves fields of type const Sprite*; null in the content clears the field and prints as "none".
class SpriteType final : public FieldType {
public:
    std::string TypeName() const override { return "sprite"; }
    bool Assign(void* target, const Value& value, LoadContext& ctx) const override;
    std::string Print(const void* target) const override;
};

class ClipType final : public FieldType {
public:
    std::string TypeName() const override { return "audio clip"; }
    bool Assign(void* target, const Value& value, LoadContext& ctx) const override;
    std::string Print(const void* target) const override;
};

// Serves TemplateRef fields, which hold a template by name.
class TemplateType final : public FieldType {
public:
    std::string TypeName() const override { return "template"; }
    bool Assign(void* target, const Value& value, LoadContext& ctx) const override;
    std::string Print(const void* target) const override;
};

} // namespace detail

// This full specialisation wins over the Ref<T> one below, which would otherwise treat Object as a
// component type.
template <> struct CustomFieldType<Ref<Object>> {
    static constexpr bool defined = true;
    static const FieldType& Get() {
        // Built on first use and then shared, so its address stays the same and a FieldSlot may
        // keep it.
        static const detail::ObjectRefType type;
        return type;
    }
};

template <class T> struct CustomFieldType<Ref<T>> {
    static constexpr bool defined = true;
    static const FieldType& Get() {
        static const detail::ComponentRefType<T> type;
        return type;
    }
};

// CppType must contain no comma outside parentheses, or the preprocessor would split it into two
// arguments.
#define KISAH_SIMPLE_FIELD_TYPE(CppType, Impl)                                                     \
    template <> struct CustomFieldType<CppType> {                                                  \
        static constexpr bool defined = true;                                                      \
        static const FieldType& Get() {                                                            \
            static const detail::Impl type;                                                        \
            return type;                                                                           \
        }                                                                                          \
    };

// The match is on the exact type: a field declared Sprite* without const would not find the sprite
// converter.
KISAH_SIMPLE_FIELD_TYPE(Color, ColorType)
KISAH_SIMPLE_FIELD_TYPE(Vec2, Vec2Type)
KISAH_SIMPLE_FIELD_TYPE(const Sprite*, SpriteType)
KISAH_SIMPLE_FIELD_TYPE(const AudioClip*, ClipType)
KISAH_SIMPLE_FIELD_TYPE(TemplateRef, TemplateType)

#undef KISAH_SIMPLE_FIELD_TYPE

} // namespace engine
