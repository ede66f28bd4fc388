/*
 * Builds and searches the tree of scene objects: lookups go by index, slash path or component
 * type, and a change of activity or components is reported to the engine once the object is live.
 * Before that, changes are only stored. Parents own children and components through unique_ptr, so
 * the pointers handed out are borrowed.
 */
#include "engine/Object.h"

#include "engine/Engine.h"
#include "engine/Reflection.h"

namespace engine {

Object::Object(std::string name) : name(std::move(name)) {}

Object::~Object() {
    // Children first, then components: a component's destructor may still look at its object.
    children.clear();
    components.clear();
}

Object* Object::Child(std::size_t index) const {
    return index < children.size() ? children[index].get() : nullptr;
}

// An empty path gives this object itself. Each step commits to the first child of that name not
// awaiting destruction and never backtracks: with two children "A", "A/B" gives null when only the
// second holds "B".
Object* Object::FindChild(std::string_view slashPath) const {
    const Object* at = this;
    while (!slashPath.empty()) {
        const auto slash = slashPath.find('/');
        const std::string_view segment = slashPath.substr(0, slash);
        const Object* next = nullptr;
        for (const auto& child : at->children) {
            if (child->name == segment && !child->destroyPending) {
                next = child.get();
                break;
            }
        }
        if (!next) {
            return nullptr;
        }
        at = next;
        if (slash == std::string_view::npos) {
            break;
        }
        slashPath.remove_prefix(slash + 1);
    }
    return const_cast<Object*>(at);
}

std::string Object::Path() const {
    return parent ? parent->Path() + "/" + name : name;
}

bool Object::IsOnItsWayOut() const {
    for (const Object* o = this; o; o = o->parent) {
        if (o->destroyPending) {
            return true;
        }
    }
    return false;
}

// Unlike FindChild between siblings, a root that lacks the rest of the path does not end the
// search: the next root of the same name is tried.
Object* FindInRoots(const std::vector<std::unique_ptr<Object>>& roots, std::string_view path,
                    PendingRoots pending) {
    if (path.empty()) {
        return nullptr;
    }
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& root : roots) {
        if (root->name != first || (pending == PendingRoots::Skip && root->IsDestroyPending())) {
            continue;
        }
        if (slash == std::string_view::npos) {
            return root.get();
        }
        if (Object* found = root->FindChild(path.substr(slash + 1))) {
            return found;
        }
    }
    return nullptr;
}

Object& Object::Root() {
    Object* at = this;
    while (at->parent) {
        at = at->parent;
    }
    return *at;
}

void Object::SetActive(bool active) {
    if (activeSelf == active) {
        return;
    }
    activeSelf = active;
    if (live) {
        Engine::Get().OnActivityChanged(*this);
    }
}

// Gives null for a type without a factory. Owner and type are set, and the component stored,
// before the engine hears of it, so whatever the engine runs then finds it complete.
Component* Object::AddComponent(const TypeInfo& type) {
    if (!type.factory) {
        return nullptr;
    }
    std::unique_ptr<Component> component(type.factory());
    component->owner = this;
    component->typeInfo = &type;
    Component* raw = component.get();
    components.push_back(std::move(component));
    if (live) {
        Engine::Get().OnComponentAdded(*raw);
    }
    return raw;
}

Component* Object::GetComponent(const TypeInfo& type) const {
    for (const auto& c : components) {
        if (c->Type().IsA(type)) {
            return c.get();
        }
    }
    return nullptr;
}

} // namespace engine
