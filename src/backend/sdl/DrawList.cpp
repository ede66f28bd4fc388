/*
 * Flattens the live object tree into a list of draw items in paint order, then hashes the list
 * into a signature that changes when the picture does. Build walks the active scene and then the
 * survivors, while Visit hands rectangle, scale and alpha down from parent to child. An object's
 * first button alters the look of the images on that same object. Sprite variants and component
 * roles are remembered between builds. A label item points at its component's own string, so the
 * items must be used before that component changes or goes away.
 */
#include "backend/sdl/DrawList.h"

#include "engine/Engine.h"
#include "engine/ParticleEffect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"

#include <bit>
#include <cstring>

namespace backend {
namespace {

using engine::Color;

// Darkens the colour channels only; alpha stays, so a pressed button does not turn see-through.
Color Scaled(Color c, float factor) {
    return {c.r * factor, c.g * factor, c.b * factor, c.a};
}

// Fed a 64-bit word at a time (a multiply and a shift per word, not per byte): the signature
// is taken every frame, idle ones included, so it must stay a small part of an idle frame.
class Hasher {
public:
    void Bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (; size >= 8; p += 8, size -= 8) {
            std::uint64_t word = 0;
            // Copied rather than read through a cast pointer, since text data need not be aligned
            // to 8 bytes.
            std::memcpy(&word, p, 8);
            Int(word);
        }
        std::uint64_t tail = 0;
        std::memcpy(&tail, p, size);
        // At most 7 bytes are left, so on a little-endian machine the top byte is free for their
        // number. It tells apart tails that differ only in zero bytes: one zero byte gives 1 <<
        // 56, two give 2 << 56.
        Int(tail ^ (static_cast<std::uint64_t>(size) << 56));
    }
    void Int(std::uint64_t i) {
        // The multiplication carries changes upwards and the shift brings them back down to the
        // low bits. Each step builds on the last value, so the order of the calls is part of the
        // result.
        value = (value ^ i) * 0x9E3779B97F4A7C15ULL;
        value ^= value >> 29;
    }
    void Float(float f) { Int(std::bit_cast<std::uint32_t>(f)); }
    // Hashes the address, not what it points at, so signatures can be compared only within one
    // run.
    void Pointer(const void* p) { Int(reinterpret_cast<std::uintptr_t>(p)); }
    void Rect(const engine::Rect& r) {
        Float(r.x);
        Float(r.y);
        Float(r.width);
        Float(r.height);
    }
    void Colour(const Color& c) {
        Float(c.r);
        Float(c.g);
        Float(c.b);
        Float(c.a);
    }
    std::uint64_t value = 0xcbf29ce484222325ULL;
};

} // namespace

// A sprite made for the state wins and keeps the normal colour: "play" looks for "play_pressed" or
// "play_disabled". Only when there is none is the normal sprite tinted instead.
ImageLook ApplyButtonLook(ButtonLook look, const ImageLook& normal, const FindSprite& find) {
    if (look == ButtonLook::Normal) {
        return normal;
    }
    const char* suffix = look == ButtonLook::Pressed ? "_pressed" : "_disabled";
    if (normal.sprite && find) {
        if (const engine::Sprite* swapped = find(normal.sprite->name + suffix)) {
            return {swapped, normal.color};
        }
    }
    if (look == ButtonLook::Pressed) {
        return {normal.sprite, Scaled(normal.color, 0.78f)};
    }
    const Color c = normal.color;
    const float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    // Moves each channel most of the way to the grey, then darkens it. Pure red (1, 0, 0) has grey
    // 0.3, so red becomes (0.2 + 0.24) * 0.9 = 0.396 and the others 0.24 * 0.9 = 0.216.
    const auto toward = [grey](float channel) { return (channel * 0.2f + grey * 0.8f) * 0.9f; };
    return {normal.sprite, {toward(c.r), toward(c.g), toward(c.b), c.a * 0.6f}};
}

DrawList::DrawList(FindSprite find) : find(std::move(find)) {
    // Plain find is the parameter, already moved from; the member has to be named through this.
    if (!this->find) {
        this->find = [](std::string_view name) { return engine::Resources::FindSprite(name); };
    }
}

const engine::Sprite* DrawList::Variant(const std::string& name) {
    auto it = variants.find(name);
    if (it == variants.end()) {
        // A null result is stored as well, so a name without a sprite is not searched for again on
        // every frame.
        it = variants.emplace(name, find(name)).first;
    }
    return it->second;
}

void DrawList::Build(const engine::Engine& engine) {
    items.clear();
    for (const auto& root : engine.ActiveScene().roots) {
        Visit(*root, engine::Layout::Canvas(), {1, 1}, 1);
    }
    for (const auto& root : engine.Survivors().roots) {
        Visit(*root, engine::Layout::Canvas(), {1, 1}, 1);
    }
    Hasher hash;
    hash.Int(items.size());
    for (const DrawItem& item : items) {
        hash.Int(static_cast<std::uint64_t>(item.kind));
        hash.Rect(item.rect);
        hash.Colour(item.color);
        hash.Pointer(item.sprite);
        hash.Int(item.preserveAspect);
        if (item.text) {
            hash.Int(item.text->size());
            // The characters are hashed, not the pointer, because a label's text can change while
            // its string stays at the same address.
            hash.Bytes(item.text->data(), item.text->size());
        }
        hash.Int(static_cast<std::uint64_t>(item.fontSize));
        // Packs three fields into one word: bold in bit 0, wrap in bit 1, alignment from bit 2 up.
        // Bold, unwrapped text with alignment 2 gives 1 | 0 | 8 = 9.
        hash.Int(static_cast<std::uint64_t>(item.bold) |
                 static_cast<std::uint64_t>(item.wrap) << 1 |
                 static_cast<std::uint64_t>(item.alignment) << 2);
        hash.Int(item.seed);
        hash.Int(static_cast<std::uint64_t>(item.count));
        hash.Float(item.progress);
        hash.Float(item.scale.x);
        hash.Float(item.scale.y);
    }
    signature = hash.value;
}

DrawList::Role DrawList::RoleOf(const engine::Component& component) {
    const engine::TypeInfo* type = &component.Type();
    if (auto it = roles.find(type); it != roles.end()) {
        return it->second;
    }
    // Every component of one registered type is made by that type's factory, so the cast of
    // the first one answers for all of them.
    Role role = Role::None;
    if (dynamic_cast<const engine::Image*>(&component)) {
        role = Role::Image;
    } else if (dynamic_cast<const engine::Text*>(&component)) {
        role = Role::Text;
    } else if (dynamic_cast<const engine::ParticleEffect*>(&component)) {
        role = Role::Effect;
    } else if (dynamic_cast<const engine::Button*>(&component)) {
        role = Role::Button;
    }
    // None is remembered too, so types that draw nothing also skip the casts from then on.
    roles.emplace(type, role);
    return role;
}

void DrawList::Add(DrawItem item) {
    // What cannot be seen is left out of the list, and so does not affect the signature either.
    if (item.color.a <= 0 || item.rect.width <= 0 || item.rect.height <= 0) {
        return;
    }
    items.push_back(item);
}

void DrawList::Visit(const engine::Object& object, const engine::Rect& parentRect,
                     engine::Vec2 parentScale, float parentAlpha) {
    // Returning here skips the whole subtree, not just this object.
    if (!object.ActiveInHierarchy() || object.IsDestroyPending()) {
        return;
    }
    const engine::Rect rect = engine::Layout::Place(parentRect, object.rect, parentScale);
    const engine::Vec2 scale{parentScale.x * object.rect.scale.x,
                             parentScale.y * object.rect.scale.y};
    const float alpha = parentAlpha * object.rect.alpha;

    // The roles of the object's components (most objects have one or two).
    constexpr std::size_t inPlace = 8;
    Role ownRoles[inPlace];
    const auto& components = object.Components();
    ButtonLook look = ButtonLook::Normal;
    bool buttonSeen = false; // the first button shows its state
    // This pass must finish before any image is added, because the button may come after the image
    // among the components. Roles past the eighth are not kept and are asked for again below.
    for (std::size_t i = 0; i < components.size(); ++i) {
        const Role role = RoleOf(*components[i]);
        if (i < inPlace) {
            ownRoles[i] = role;
        }
        if (role == Role::Button && !buttonSeen) {
            buttonSeen = true;
            const auto* button = static_cast<const engine::Button*>(components[i].get());
            if (button->IsActiveAndEnabled()) {
                // Disabled wins over pressed when both hold.
                look = !button->interactable ? ButtonLook::Disabled
                       : button->pressed     ? ButtonLook::Pressed
                                             : ButtonLook::Normal;
            }
        }
    }
    for (std::size_t i = 0; i < components.size(); ++i) {
        const engine::Component& component = *components[i];
        const Role role = i < inPlace ? ownRoles[i] : RoleOf(component);
        if (role == Role::None || role == Role::Button || !component.IsActiveAndEnabled()) {
            continue;
        }
        if (role == Role::Image) {
            const auto* image = static_cast<const engine::Image*>(&component);
            const ImageLook shown =
                ApplyButtonLook(look, {image->sprite, image->color}, [this](std::string_view name) {
                    return Variant(std::string(name));
                });
            DrawItem item;
            item.kind = shown.sprite ? DrawItem::Kind::Sprite : DrawItem::Kind::Fill;
            item.rect = rect;
            item.color = shown.color;
            item.color.a *= alpha;
            item.sprite = shown.sprite;
            item.preserveAspect = image->preserveAspect;
            Add(item);
        } else if (role == Role::Text) {
            const auto* text = static_cast<const engine::Text*>(&component);
            if (text->text.empty() || text->fontSize <= 0) {
                continue;
            }
            DrawItem item;
            item.kind = DrawItem::Kind::Label;
            item.rect = rect;
            item.color = text->color;
            item.color.a *= alpha;
            item.text = &text->text;
            if (scale.x <= 0 || scale.y <= 0) {
                continue;
            }
            item.scale = scale;
            item.fontSize = text->fontSize;
            item.bold = text->bold;
            item.wrap = text->wrap;
            item.alignment = text->alignment;
            Add(item);
        } else {
            const auto* effect = static_cast<const engine::ParticleEffect*>(&component);
            if (!effect->IsPlaying() || effect->count <= 0 || effect->duration <= 0) {
                continue;
            }
            DrawItem item;
            item.kind = DrawItem::Kind::Sparkles;
            item.rect = rect;
            item.color = effect->color;
            item.color.a *= alpha;
            // The play count gives each replay a new seed, while the seed stays the same through
            // one playing, so the pattern can be redrawn from seed and progress alone.
            item.seed = effect->Handle().index * 2654435761u +
                        static_cast<std::uint32_t>(effect->PlayedCount());
            item.count = effect->count;
            item.progress = effect->Elapsed() / effect->duration;
            Add(item);
        }
    }
    // Children come after the object's own items, so they are painted over it.
    for (const auto& child : object.Children()) {
        Visit(*child, rect, scale, alpha);
    }
}

} // namespace backend
