#pragma once
// A scene object: name, tag, own active flag, parent, ordered children and components.
// Objects are owned by their parent (or by their scene when they are roots) and are only ever
// destroyed at the end of a frame, so a pointer taken during a frame stays valid until then.

#include "engine/Component.h"
#include "engine/Geometry.h"
#include "engine/Handle.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class Scene;
class TypeInfo;

class Object : public Handled {
public:
    explicit Object(std::string name = "Object");
    ~Object() override;

    std::string name;
    std::string tag;
    RectTransform rect;

    // Hierarchy.
    Object* Parent() const { return parent; }
    const std::vector<std::unique_ptr<Object>>& Children() const { return children; }
    Object* Child(std::size_t index) const;
    Object* FindChild(std::string_view slashPath) const; // "Panel/Title"
    std::string Path() const;                            // "Root/Panel/Title"
    Scene* GetScene() const { return scene; }
    Object& Root();

    // Activity: an object is active in the hierarchy when it and all its parents are.
    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool active);

    // Components.
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }
    Component* AddComponent(const TypeInfo& type);
    template <class T> T* AddComponent();
    Component* GetComponent(const TypeInfo& type) const; // the type or a subtype
    template <class T> T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren() const; // this object first, then children in tree order

    bool IsDestroyPending() const { return destroyPending; }
    // Whether this object or one above it waits for destruction: its hooks may still run,
    // but it is on its way out (a duplicate service holder, a source of a dying scene).
    bool IsOnItsWayOut() const;

private:
    friend class Engine;
    friend class SceneManager;

    Object* parent = nullptr;
    Scene* scene = nullptr;
    std::vector<std::unique_ptr<Object>> children;
    std::vector<std::unique_ptr<Component>> components;
    bool activeSelf = true;
    bool activeInHierarchy = false; // set once the object is placed in a live scene
    bool destroyPending = false;
    bool live = false; // inside a loaded scene (hooks run); false while being built
};

// The object at a slash path ("Canvas/Title") below a list of roots: the first root of that
// name that holds the rest of the path. Children waiting for destruction are never found
// (FindChild); roots waiting for it only with PendingRoots::Include.
enum class PendingRoots { Skip, Include };
Object* FindInRoots(const std::vector<std::unique_ptr<Object>>& roots, std::string_view path,
                    PendingRoots pending = PendingRoots::Skip);

template <class T> T* Object::AddComponent() {
    return static_cast<T*>(AddComponent(TypeOf<T>()));
}

template <class T> T* Object::GetComponent() const {
    for (const auto& c : components) {
        if (auto* typed = dynamic_cast<T*>(c.get())) {
            return typed;
        }
    }
    return nullptr;
}

template <class T> T* Object::GetComponentInChildren() const {
    if (T* own = GetComponent<T>()) {
        return own;
    }
    for (const auto& child : children) {
        if (T* found = child->GetComponentInChildren<T>()) {
            return found;
        }
    }
    return nullptr;
}

} // namespace engine
