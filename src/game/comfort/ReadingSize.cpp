/*
 * Scales a panel, its children and its labels from a record of their authored layout. Awake fills
 * that record once through Remember, and Apply works from it rather than from the current sizes,
 * so repeated changes do not add up. Objects added below the panel after Awake are not in the
 * record and keep their own size.
 */
#include "game/comfort/ReadingSize.h"

#include "engine/Object.h"
#include "engine/Reflection.h"
#include "engine/ui/Text.h"
#include "game/comfort/ReadingOptions.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

const auto registration = engine::Register<ReadingSize>("ReadingSize")
                              .Field("maxWidth", &ReadingSize::maxWidth)
                              .Field("maxHeight", &ReadingSize::maxHeight)
                              .Field("growBox", &ReadingSize::growBox)
                              .Field("moveUp", &ReadingSize::moveUp);

// True when the anchors differ on either axis; Apply then leaves the boxes alone and scales only
// the labels.
bool Stretched(const engine::RectTransform& rect) {
    return rect.anchorMin.x != rect.anchorMax.x || rect.anchorMin.y != rect.anchorMax.y;
}

} // namespace

void ReadingSize::Awake() {
    Remember(GetObject(), true);
    for (const auto& ref : moveUp) {
        if (engine::Object* object = ref.Get()) {
            moved.push_back({ref, object->rect});
        }
    }
    changed = ReadingOptions::changed.Connect(this, [this] { Apply(ReadingOptions::TextScale()); });
    Apply(ReadingOptions::TextScale());
}

void ReadingSize::Remember(engine::Object& object, bool isRoot) {
    // The root is recorded even with growBox off, and before its children, because Apply takes the
    // first entry as the panel.
    if (growBox || isRoot) {
        placed.push_back({engine::Ref<engine::Object>(&object), object.rect});
    }
    for (const auto& component : object.Components()) {
        if (auto* text = dynamic_cast<engine::Text*>(component.get())) {
            labels.push_back({engine::Ref<engine::Text>(text), text->fontSize});
        }
    }
    for (const auto& child : object.Children()) {
        Remember(*child, false);
    }
}

void ReadingSize::Apply(float scale) {
    applied = scale;
    const engine::RectTransform* own = placed.empty() ? nullptr : &placed.front().rect;
    const bool boxes = growBox && own && !Stretched(*own);
    // The panel grows only as far as the screen allows. Across, its children keep their
    // places in proportion, so a row of buttons stays a row and longer labels wrap; down is
    // where wrapped lines find their room, so the text grows no more than the panel can.
    float across = scale;
    float down = scale;
    if (boxes && own->size.x * scale > maxWidth) {
        // The floor of 1 keeps a panel authored wider than maxWidth from shrinking. A width of 600
        // at 1.4 would be 840, so across becomes 700 / 600, about 1.17.
        across = std::max(1.0f, maxWidth / own->size.x);
    }
    if (boxes && own->size.y * scale > maxHeight) {
        down = std::max(1.0f, maxHeight / own->size.y);
    }
    // For a panel 900 high at 1.4, down is 1060 / 900, about 1.18, and the text takes that too:
    // size 30 becomes 35, not 42.
    const float textScale = boxes ? std::min(scale, down) : scale;
    for (const Label& label : labels) {
        if (engine::Text* text = label.text.Get()) {
            text->fontSize =
                static_cast<int>(std::lround(static_cast<float>(label.fontSize) * textScale));
        }
    }
    if (!boxes) {
        return;
    }
    for (std::size_t i = 0; i < placed.size(); ++i) {
        engine::Object* object = placed[i].object.Get();
        if (!object) {
            continue;
        }
        const engine::RectTransform& authored = placed[i].rect;
        object->rect.size = {authored.size.x * across, authored.size.y * down};
        if (i > 0) { // the panel itself stays where the content anchors it
            object->rect.position = {authored.position.x * across, authored.position.y * down};
        }
    }
    // A panel 400 high with down at 1.2 grows by 80, so each moved object goes 80 up from its
    // authored place. At normal size the growth is 0, which puts them back. `own` is not null
    // here, since `boxes` requires it.
    const float growth = own->size.y * (down - 1);
    for (const Placed& entry : moved) {
        if (engine::Object* object = entry.object.Get()) {
            object->rect.position.y = entry.rect.position.y - growth;
        }
    }
}

} // namespace game
