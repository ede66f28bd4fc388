#pragma once
// Parsed, checked content: what scenes and templates are built from. Field values stay as
// Values so that every copy is built fresh; they were all checked once at start-up.

#include "engine/Geometry.h"
#include "engine/Value.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class TypeInfo;
struct AnimatorControllerBlueprint;
struct AnimationClip;

struct ComponentBlueprint {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    Value fields; // object of field name -> value
    std::string pointer;
};

struct ObjectBlueprint {
    std::string name;
    std::string tag;
    bool active = true;
    RectTransform rect;
    std::vector<ComponentBlueprint> components;
    std::vector<ObjectBlueprint> children;
    std::string file;    // the content file it came from
    std::string pointer; // its JSON pointer in that file
    // A copy of a template: its root takes this name, activity and layout when they are given.
    std::string templateName;
    bool hasName = false, hasActive = false, hasRect = false;
    // Field values set on the copy: "Panel/Title@Text.text" -> value ("@Type.field" for the root).
    Value overrides;
};

struct SceneBlueprint {
    std::string name;
    std::string file;
    std::vector<ObjectBlueprint> roots;
};

struct ContentStore {
    std::vector<SceneBlueprint> scenes; // in build order: position 0 is the first scene
    std::map<std::string, ObjectBlueprint, std::less<>> templates;
    std::map<std::string, std::shared_ptr<AnimationClip>, std::less<>> clips;
    std::map<std::string, std::shared_ptr<AnimatorControllerBlueprint>, std::less<>> animators;

    const SceneBlueprint* FindScene(std::string_view name) const;
    const ObjectBlueprint* FindTemplate(std::string_view name) const;
};

} // namespace engine
