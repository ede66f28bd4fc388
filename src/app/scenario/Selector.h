#pragma once
// How scripts name things:
//   PATH            slash path of object names from a root of the active scene or survivors
//   Type            the first live component of that type in tree order
//   Type[N]         the N-th in tree order, from 0
//   Type{f=VALUE}   the first whose field f prints as VALUE
//   PATH@Type       the one on the object at PATH
// followed optionally by .field, dotted and indexed (config.adUnits.androidBanner, items[2]).

#include "engine/Reflection.h"

#include <string>

namespace engine {
class Engine;
class Object;
class Component;
} // namespace engine

namespace app::scenario {

struct Target {
    engine::Object* object = nullptr;       // the object named, or the component's object
    engine::Component* component = nullptr; // when a component was named
    engine::FieldSlot field;                // when a field was named
    bool enabledPseudoField = false;        // ".enabled" of a component
    std::string fieldPath;

    // The object a field points at (a reference field), else the named object.
    engine::Object* ReferencedObject() const;
    std::string Print() const;
};

// Resolves `text`; on failure returns false with the reason.
bool Resolve(const engine::Engine& engine, const std::string& text, Target& out,
             std::string& error);

// Splits "Selector.field.path" at the first '.' outside brackets, after any '@Type'.
void SplitField(const std::string& text, std::string& selector, std::string& fieldPath);

} // namespace app::scenario
