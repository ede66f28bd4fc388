/*
 * Reads content values into typed fields and prints them back as short text. Plain values such as
 * colours, points and asset names are checked and written at once. References go through
 * ResolveWhenReady, because the object a path names may not be built yet: the closure either runs
 * now or waits in ctx.fixups. Bad input ends in false, with the reason given through ctx.Fail.
 */
#include "engine/FieldTypes.h"

#include "engine/Blueprints.h"
#include "engine/LoadContext.h"
#include "engine/Object.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace engine::detail {
namespace {

std::string Found(const Value& value) {
    return value.IsString() ? "text \"" + value.AsString() + "\"" : std::string(value.KindName());
}

// Runs `resolve` now when the tree is complete (scripts), else once it is built.
bool ResolveWhenReady(LoadContext& ctx, std::function<bool(LoadContext&)> resolve) {
    // With deferral on, the true returned below only means the reference was accepted; a missing
    // object shows up when the fixup runs. The context and the field being filled must stay at
    // their addresses until then, since the closures keep plain pointers to both.
    if (!ctx.deferReferences) {
        return resolve(ctx);
    }
    // The context moves on to other fields before the fixup runs, so the position is copied now
    // and put back for the lookup. That way an error names the field that holds the path.
    const std::string file = ctx.file;
    const std::string pointer = ctx.pointer;
    LoadContext* context = &ctx;
    ctx.fixups.push_back([context, file, pointer, resolve = std::move(resolve)] {
        const std::string savedFile = context->file;
        const std::string savedPointer = context->pointer;
        context->file = file;
        context->pointer = pointer;
        const bool ok = resolve(*context);
        // After a failure the context keeps pointing at the field that failed.
        if (ok) {
            context->file = savedFile;
            context->pointer = savedPointer;
        }
        return ok;
    });
    return true;
}

// The object a path names; `self` answers "." and "./..." paths when the context takes
// them from the object being read.
Object* FindPath(LoadContext& ctx, Object* self, const std::string& path) {
    if (self && path == ".") {
        return self;
    }
    // "./Panel/Title" drops its first two characters and looks up "Panel/Title" below self.
    if (self && path.starts_with("./")) {
        return self->FindChild(std::string_view(path).substr(2));
    }
    return ctx.findObject ? ctx.findObject(path) : nullptr;
}

// Null here switches the "." forms off, and FindPath then hands such a path to ctx.findObject like
// any other.
Object* SelfFor(const LoadContext& ctx) {
    return ctx.pathsFromSelf ? ctx.self : nullptr;
}

} // namespace

// Null clears the reference at once and a value that is not text fails at once; only the path
// lookup can be put off.
bool AssignObjectRef(Ref<Object>& target, const Value& value, LoadContext& ctx) {
    if (value.IsNull()) {
        target = nullptr;
        return true;
    }
    if (!value.IsString()) {
        return ctx.Fail("expected an object path, found " + Found(value));
    }
    const std::string path = value.AsString();
    Ref<Object>* slot = &target;
    // self is taken now, not inside the closure, because ctx.self may be another object by the
    // time a fixup runs.
    return ResolveWhenReady(ctx, [slot, path, self = SelfFor(ctx)](LoadContext& c) {
        Object* object = FindPath(c, self, path);
        if (!object) {
            return c.Fail("no object at \"" + path + "\"");
        }
        *slot = object;
        return true;
    });
}

bool AssignComponentRef(HandleId& target, const TypeInfo& type, const Value& value,
                        LoadContext& ctx) {
    if (value.IsNull()) {
        target = {};
        return true;
    }
    if (!value.IsString()) {
        return ctx.Fail("expected an object path, found " + Found(value));
    }
    std::string path = value.AsString();
    // "path@Type" picks a component of another (sub)type on that object.
    const TypeInfo* wanted = &type;
    // "Menu/Play@Button" splits at the first '@' into the path "Menu/Play" and the type name
    // "Button". Without an '@' the field's own type is searched for.
    if (auto at = path.find('@'); at != std::string::npos) {
        const std::string typeName = path.substr(at + 1);
        path = path.substr(0, at);
        const TypeInfo* named = TypeRegistry::Find(typeName);
        // The named type must be the field's type or derive from it, otherwise the handle stored
        // later would refer to a component the field cannot hold. This needs no object, so it is
        // checked at once even when the lookup is deferred.
        if (!named || !named->IsA(type)) {
            return ctx.Fail("\"" + typeName + "\" is not a kind of " + type.name);
        }
        wanted = named;
    }
    HandleId* slot = &target;
    return ResolveWhenReady(ctx, [slot, path, wanted, self = SelfFor(ctx)](LoadContext& c) {
        Object* object = FindPath(c, self, path);
        if (!object) {
            return c.Fail("no object at \"" + path + "\"");
        }
        Component* component = object->GetComponent(*wanted);
        if (!component) {
            return c.Fail("object \"" + path + "\" has no " + wanted->name);
        }
        *slot = component->Handle();
        return true;
    });
}

std::string PrintObjectRef(const Ref<Object>& ref) {
    Object* object = ref.Get();
    if (!object) {
        return "none";
    }
    return object->ActiveInHierarchy() ? "active" : "inactive";
}

// The cast checks nothing, so the id must be that of a component. An id that does not resolve
// reaches DescribeComponent as null.
std::string PrintComponentRef(HandleId id) {
    auto* component = static_cast<Component*>(HandleTable::Resolve(id));
    return DescribeComponent(component);
}

FieldSlot ComponentRefMember(HandleId id, std::string_view name) {
    auto* component = static_cast<Component*>(HandleTable::Resolve(id));
    if (!component) {
        return {};
    }
    // The slot points into the live component, so it is for immediate use and must not be kept
    // past the component's life.
    return ComponentFieldSlot(*component, name);
}

Object* ObjectRefType::Referent(void* target) const {
    return static_cast<Ref<Object>*>(target)->Get();
}

Object* ComponentRefObject(HandleId id) {
    auto* component = static_cast<Component*>(HandleTable::Resolve(id));
    return component ? &component->GetObject() : nullptr;
}

bool ColorType::Assign(void* target, const Value& value, LoadContext& ctx) const {
    Color& color = *static_cast<Color*>(target);
    if (value.IsString()) {
        const std::string& text = value.AsString();
        // Alpha starts at 255, which makes the short "#RRGGBB" form opaque.
        unsigned r = 0, g = 0, b = 0, a = 255;
        // The length is tested as well because sscanf ignores whatever follows the last
        // conversion; it also keeps the two forms apart.
        const bool rgb =
            text.size() == 7 && std::sscanf(text.c_str(), "#%02x%02x%02x", &r, &g, &b) == 3;
        const bool rgba =
            text.size() == 9 && std::sscanf(text.c_str(), "#%02x%02x%02x%02x", &r, &g, &b, &a) == 4;
        if (!rgb && !rgba) {
            return ctx.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found " +
                            Found(value));
        }
        // "#FF8000" reads as 255, 128, 0 and gives about 1, 0.502, 0 with alpha 1.
        color = Color{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
        return true;
    }
    if (value.IsArray() && (value.Items().size() == 3 || value.Items().size() == 4)) {
        // With three numbers the fourth part keeps its 1, so [1, 0.5, 0] is opaque.
        float parts[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < value.Items().size(); ++i) {
            if (!value.Items()[i].IsNumber()) {
                return ctx.Fail("colour components must be numbers from 0 to 1");
            }
            parts[i] = static_cast<float>(value.Items()[i].AsDouble());
            if (parts[i] < 0 || parts[i] > 1) {
                return ctx.Fail("colour components must be numbers from 0 to 1");
            }
        }
        // Written only after every part has passed, so a rejected array leaves the old colour in
        // place.
        color = Color{parts[0], parts[1], parts[2], parts[3]};
        return true;
    }
    return ctx.Fail("expected a colour \"#RRGGBB\" or [r, g, b, a], found " + Found(value));
}

std::string ColorType::Print(const void* target) const {
    const Color& c = *static_cast<const Color*>(target);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f,%.2f,%.2f,%.2f", c.r, c.g, c.b, c.a);
    return buffer;
}

bool Vec2Type::Assign(void* target, const Value& value, LoadContext& ctx) const {
    if (!value.IsArray() || value.Items().size() != 2 || !value.Items()[0].IsNumber() ||
        !value.Items()[1].IsNumber()) {
        return ctx.Fail("expected a point [x, y], found " + Found(value));
    }
    // The range is tested while the numbers are still doubles, since narrowing one beyond float's
    // range is undefined. 1e39, for example, is above the limit of about 3.4e38.
    constexpr double most = std::numeric_limits<float>::max();
    if (!FitsFloat(value.Items()[0].AsDouble(), most, ctx) ||
        !FitsFloat(value.Items()[1].AsDouble(), most, ctx)) {
        return false;
    }
    *static_cast<Vec2*>(target) = Vec2{static_cast<float>(value.Items()[0].AsDouble()),
                                       static_cast<float>(value.Items()[1].AsDouble())};
    return true;
}

std::string Vec2Type::Print(const void* target) const {
    const Vec2& v = *static_cast<const Vec2*>(target);
    return PrintDouble(v.x) + "," + PrintDouble(v.y);
}

bool SpriteType::Assign(void* target, const Value& value, LoadContext& ctx) const {
    // The field is itself a pointer, so target is the address of that pointer and the reference
    // lets the lines below replace it.
    auto& sprite = *static_cast<const Sprite**>(target);
    if (value.IsNull()) {
        sprite = nullptr;
        return true;
    }
    if (!value.IsString()) {
        return ctx.Fail("expected a sprite name, found " + Found(value));
    }
    // The lookup result goes straight into the field, so an unknown name leaves it null rather
    // than at its former sprite.
    sprite = Resources::FindSprite(value.AsString());
    if (!sprite) {
        return ctx.Fail("no sprite named \"" + value.AsString() + "\"");
    }
    return true;
}

std::string SpriteType::Print(const void* target) const {
    const Sprite* sprite = *static_cast<const Sprite* const*>(target);
    return sprite ? sprite->name : "none";
}

bool ClipType::Assign(void* target, const Value& value, LoadContext& ctx) const {
    auto& clip = *static_cast<const AudioClip**>(target);
    if (value.IsNull()) {
        clip = nullptr;
        return true;
    }
    if (!value.IsString()) {
        return ctx.Fail("expected an audio clip name, found " + Found(value));
    }
    // As with sprites, a name that is not found leaves the field null.
    clip = Resources::FindClip(value.AsString());
    if (!clip) {
        return ctx.Fail("no audio clip named \"" + value.AsString() + "\"");
    }
    return true;
}

std::string ClipType::Print(const void* target) const {
    const AudioClip* clip = *static_cast<const AudioClip* const*>(target);
    return clip ? clip->name : "none";
}

bool TemplateType::Assign(void* target, const Value& value, LoadContext& ctx) const {
    auto& templ = *static_cast<TemplateRef*>(target);
    if (value.IsNull()) {
        templ = {};
        return true;
    }
    if (!value.IsString()) {
        return ctx.Fail("expected a template name, found " + Found(value));
    }
    // The name is checked only when the context carries content; without it any text is accepted.
    // A rejected name leaves the field as it was.
    if (ctx.content && !ctx.content->FindTemplate(value.AsString())) {
        return ctx.Fail("no template named \"" + value.AsString() + "\"");
    }
    // Just the name is stored, not the template it stands for.
    templ.name = value.AsString();
    return true;
}

std::string TemplateType::Print(const void* target) const {
    const auto& templ = *static_cast<const TemplateRef*>(target);
    return templ ? templ.name : "none";
}

} // namespace engine::detail
