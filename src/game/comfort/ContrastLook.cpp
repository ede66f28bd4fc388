/*
 * Switches an object and its descendants between their own look and a high-contrast one. On waking
 * it walks the tree once and records the background pictures and the texts with their original
 * colours, then applies the current reading option and applies it again whenever the options
 * signal a change. Both looks are computed from those records, so repeated switching does not
 * drift; objects added to the tree later are not covered.
 */
#include "game/comfort/ContrastLook.h"

#include "engine/Assets.h"
#include "engine/Object.h"
#include "engine/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/comfort/Contrast.h"
#include "game/comfort/ReadingOptions.h"

#include <string_view>

namespace game {
namespace {

const auto registration = engine::Register<ContrastLook>("ContrastLook");

// The pictures that are backgrounds (panels, plates, buttons); everything else is an icon.
bool IsBackground(const engine::Sprite* sprite) {
    if (!sprite) {
        return false;
    }
    const std::string_view name = sprite->name;
    return name.starts_with("ui/panel") || name.starts_with("ui/button");
}

} // namespace

void ContrastLook::Awake() {
    // Must come before the first Apply, which overwrites the very sprites and colours being
    // recorded. The root starts as not dark, so a text with no background above it gets dark
    // letters.
    Remember(GetObject(), false);
    changed =
        ReadingOptions::changed.Connect(this, [this] { Apply(ReadingOptions::HighContrast()); });
    Apply(ReadingOptions::HighContrast());
}

void ContrastLook::Remember(engine::Object& object, bool onDark) {
    // The image is handled before the text, so a label on the same object already counts as lying
    // on it. An icon is skipped and leaves onDark as inherited. For example, a "ui/panel" image
    // without a button is light and its labels turn dark, while a button inside it is dark and its
    // own label turns light.
    if (auto* image = object.GetComponent<engine::Image>(); image && IsBackground(image->sprite)) {
        const bool dark = object.GetComponent<engine::Button>() != nullptr ||
                          std::string_view(image->sprite->name).ends_with("_dark");
        pictures.push_back({engine::Ref<engine::Image>(image), image->sprite, image->color, dark});
        onDark = dark;
    }
    if (auto* text = object.GetComponent<engine::Text>()) {
        labels.push_back({engine::Ref<engine::Text>(text), text->color, onDark});
    }
    for (const auto& child : object.Children()) {
        // onDark is passed by value, so a dark button affects its own descendants but not its
        // siblings.
        Remember(*child, onDark);
    }
}

void ContrastLook::Apply(bool on) {
    for (const Picture& picture : pictures) {
        // Handles are resolved on every pass because a recorded image or text may have been
        // destroyed since waking; such entries are skipped.
        if (engine::Image* image = picture.image.Get()) {
            image->SetSprite(on ? nullptr : picture.sprite);
            image->color =
                on ? (picture.darkUnder ? Contrast::dark : Contrast::light) : picture.color;
        }
    }
    for (const Label& label : labels) {
        if (engine::Text* text = label.text.Get()) {
            text->color = on ? (label.onDark ? Contrast::light : Contrast::dark) : label.color;
        }
    }
}

} // namespace game
