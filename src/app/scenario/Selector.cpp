/*
 * Turns the text by which a script names something into a Target: an object, a component or one
 * field of a component. Resolve splits off the field with SplitField, then reads the rest as a
 * component selector (Type, Type[2], Type{field=VALUE}, PATH@Type) or as a plain object path.
 * FindPath and ResolveComponent call each other, since a path may start at a selector and a
 * selector may hold a path. A Target points at live engine objects, so it is good only while they
 * exist.
 */
#include "app/scenario/Selector.h"

#include "engine/Engine.h"
#include "engine/Object.h"

#include <charconv>

namespace app::scenario {
namespace {

using engine::Component;
using engine::FieldSlot;
using engine::Object;

bool ParseIndex(std::string_view text, std::size_t& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// Walks "a.b[2].c" from a component.
bool WalkField(Component& component, const std::string& path, FieldSlot& out, std::string& error) {
    out = engine::ComponentFieldPath(component, path, error);
    return static_cast<bool>(out);
}

bool ResolveComponent(const engine::Engine& engine, const std::string& selector, Component*& out,
                      std::string& error);
bool LooksLikeSelector(const std::string& selector);

// A slash path from a root, or from the object of a selector ("UiManager/Box/Nav": the first
// UiManager's object, then its children by name).
Object* FindPath(const engine::Engine& engine, const std::string& path) {
    // An object found by the whole path wins; only then is the first part tried as a selector. The
    // recursion ends because no path that gets here holds an '@', so ResolveComponent does not
    // come back to FindPath.
    if (Object* object = engine.FindObject(path)) {
        return object;
    }
    const auto slash = path.find('/');
    const std::string first = path.substr(0, slash);
    if (!LooksLikeSelector(first)) {
        return nullptr;
    }
    Component* component = nullptr;
    std::string ignored;
    if (!ResolveComponent(engine, first, component, ignored)) {
        return nullptr;
    }
    Object* object = &component->GetObject();
    if (slash != std::string::npos) {
        object = object->FindChild(path.substr(slash + 1));
    }
    return object;
}

bool ResolveComponent(const engine::Engine& engine, const std::string& selector, Component*& out,
                      std::string& error) {
    if (const auto at = selector.find('@'); at != std::string::npos) {
        const std::string path = selector.substr(0, at);
        const std::string typeName = selector.substr(at + 1);
        Object* object = FindPath(engine, path);
        if (!object) {
            error = "no object at " + path;
            return false;
        }
        const engine::TypeInfo* type = engine::TypeRegistry::Find(typeName);
        if (!type) {
            error = "unknown type " + typeName;
            return false;
        }
        out = object->GetComponent(*type);
        if (!out) {
            error = path + " has no " + typeName;
            return false;
        }
        return true;
    }
    const auto open = selector.find_first_of("[{");
    const std::string typeName = selector.substr(0, open);
    const engine::TypeInfo* type = engine::TypeRegistry::Find(typeName);
    if (!type) {
        error = "unknown type " + typeName;
        return false;
    }
    auto all = engine.FindComponents(*type);
    if (open == std::string::npos) {
        if (all.empty()) {
            error = "no live " + typeName;
            return false;
        }
        out = all.front();
        return true;
    }
    if (selector[open] == '[') {
        std::size_t index = 0;
        // The closing bracket is tested first, because without it the length selector.size() -
        // open - 2 could wrap below zero. For Enemy[2] open is 5 and the size 8, which leaves the
        // one character 2.
        if (selector.back() != ']' ||
            !ParseIndex(std::string_view(selector).substr(open + 1, selector.size() - open - 2),
                        index)) {
            error = "bad selector " + selector;
            return false;
        }
        if (index >= all.size()) {
            error = "only " + std::to_string(all.size()) + " live " + typeName;
            return false;
        }
        out = all[index];
        return true;
    }
    // Type{field=VALUE}
    const auto eq = selector.find('=', open);
    if (selector.back() != '}' || eq == std::string::npos) {
        error = "bad selector " + selector;
        return false;
    }
    // For Door{name=Hall} open is 4, eq is 9 and the size 15, so fieldPath is name and wanted is
    // Hall. The first '=' splits, so the value may hold more of them.
    const std::string fieldPath = selector.substr(open + 1, eq - open - 1);
    const std::string wanted = selector.substr(eq + 1, selector.size() - eq - 2);
    for (Component* c : all) {
        FieldSlot slot;
        std::string ignored;
        // Compares printed text, so VALUE must be written just as the type prints it. Components
        // where the field can't be reached are passed over, and the first match wins.
        if (WalkField(*c, fieldPath, slot, ignored) && slot.type->Print(slot.ptr) == wanted) {
            out = c;
            return true;
        }
    }
    error = "no " + typeName + " with " + fieldPath + "=" + wanted;
    return false;
}

// A bare name counts only if it is a registered component type; a slash without an '@' makes the
// text a plain path.
bool LooksLikeSelector(const std::string& selector) {
    if (selector.find('@') != std::string::npos) {
        return true;
    }
    if (selector.find('/') != std::string::npos) {
        return false;
    }
    const std::string typeName = selector.substr(0, selector.find_first_of("[{"));
    const engine::TypeInfo* type = engine::TypeRegistry::Find(typeName);
    return type && type->kind == engine::TypeInfo::Kind::Component;
}

} // namespace

void SplitField(const std::string& text, std::string& selector, std::string& fieldPath) {
    const std::size_t at = text.find('@');
    int depth = 0;
    for (std::size_t i = at == std::string::npos ? 0 : at; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '[' || c == '{') {
            ++depth;
        } else if (c == ']' || c == '}') {
            --depth;
        } else if (c == '.' && depth == 0) {
            selector = text.substr(0, i);
            fieldPath = text.substr(i + 1);
            return;
        }
    }
    selector = text;
    fieldPath.clear();
}

bool Resolve(const engine::Engine& engine, const std::string& text, Target& out,
             std::string& error) {
    std::string selector, fieldPath;
    SplitField(text, selector, fieldPath);
    out = Target{};
    out.fieldPath = fieldPath;
    if (LooksLikeSelector(selector)) {
        if (!ResolveComponent(engine, selector, out.component, error)) {
            return false;
        }
        out.object = &out.component->GetObject();
        // Taken before the field walk, because this state is read through IsEnabled and gets no
        // field slot.
        if (fieldPath == "enabled") {
            out.enabledPseudoField = true;
            return true;
        }
        if (!fieldPath.empty()) {
            return WalkField(*out.component, fieldPath, out.field, error);
        }
        return true;
    }
    // A plain path: dots may belong to object names, so try the whole text first.
    if (Object* object = FindPath(engine, text)) {
        out.object = object;
        // SplitField may have cut an object name at its dot, so the leftover is dropped once the
        // whole text has matched.
        out.fieldPath.clear();
        return true;
    }
    // Tried without the field part, so that an existing object followed by a field gets the advice
    // below instead of "no object".
    out.object = FindPath(engine, selector);
    if (!out.object) {
        error = "no object at " + text;
        return false;
    }
    if (!fieldPath.empty()) {
        error = "a field needs a component: write PATH@Type." + fieldPath;
        return false;
    }
    return true;
}

Object* Target::ReferencedObject() const {
    if (field) {
        return field.type->Referent(field.ptr);
    }
    return object;
}

std::string Target::Print() const {
    // Goes from the narrowest part to the widest: a target with a field also has its component and
    // object set, so testing those first would hide the field.
    if (enabledPseudoField) {
        return component->IsEnabled() ? "true" : "false";
    }
    if (field) {
        return field.type->Print(field.ptr);
    }
    if (component) {
        return engine::DescribeComponent(component);
    }
    return object && object->ActiveInHierarchy() ? "active" : "inactive";
}

} // namespace app::scenario
