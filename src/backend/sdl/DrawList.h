#pragma once
// What one frame draws: the active scene, then the surviving objects, in tree order, flattened
// into a list of items in canvas units. The signature changes whenever anything in the list
// changes, so an unchanged screen (an idle menu) is not drawn again. No SDL here: the list is
// built and tested without a window.

#include "engine/Assets.h"
#include "engine/Geometry.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {
class Component;
class Engine;
class Object;
class TypeInfo;
} // namespace engine

namespace backend {

enum class ButtonLook { Normal, Pressed, Disabled };

struct ImageLook {
    const engine::Sprite* sprite = nullptr;
    engine::Color color;
};

using FindSprite = std::function<const engine::Sprite*(std::string_view name)>;

// How a button's own image shows its state: the art kit's "_pressed" / "_disabled" sprite
// when there is one, else the image darkened (pressed) or greyed and faded (disabled).
ImageLook ApplyButtonLook(ButtonLook look, const ImageLook& normal, const FindSprite& find);

struct DrawItem {
    enum class Kind { Fill, Sprite, Label, Sparkles };
    Kind kind = Kind::Fill;
    engine::Rect rect;   // canvas units
    engine::Color color; // alpha includes the object's world alpha
    const engine::Sprite* sprite = nullptr;
    bool preserveAspect = false;
    // Labels: valid until the engine's next step.
    const std::string* text = nullptr;
    int fontSize = 0;
    bool bold = false;
    bool wrap = true;
    engine::TextAlign alignment = engine::TextAlign::MiddleCenter;
    // The object's world scale: a label is laid out at its unscaled size and drawn scaled, so
    // a dialog that grows in does not render its text again each frame.
    engine::Vec2 scale{1, 1};
    // Sparkles.
    std::uint32_t seed = 0;
    int count = 0;
    float progress = 0;
};

class DrawList {
public:
    explicit DrawList(FindSprite find = {});

    void Build(const engine::Engine& engine);
    const std::vector<DrawItem>& Items() const { return items; }
    std::uint64_t Signature() const { return signature; }

private:
    enum class Role : std::uint8_t { None, Image, Text, Effect, Button };

    // What a component is to drawing, found once per component type: three casts per
    // component were a large part of an idle frame's walk.
    Role RoleOf(const engine::Component& component);
    void Visit(const engine::Object& object, const engine::Rect& parentRect,
               engine::Vec2 parentScale, float parentAlpha);
    void Add(DrawItem item);
    const engine::Sprite* Variant(const std::string& name);

    FindSprite find;
    std::unordered_map<std::string, const engine::Sprite*> variants;
    std::unordered_map<const engine::TypeInfo*, Role> roles;
    std::vector<DrawItem> items;
    std::uint64_t signature = 0;
};

} // namespace backend
