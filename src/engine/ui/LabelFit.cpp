/*
 * Works out from blueprints, without building the objects, how much room a label has and whether a
 * text fits it. A search starts at a root blueprint, resolves template copies on the way down and
 * places each rectangle inside its parent's. The Text component found there, with that rectangle,
 * gives a LabelRoom. FitLabel then wraps a text to such a room and compares the lines needed with
 * the lines that the height holds.
 */
#include "engine/ui/LabelFit.h"

#include "engine/Blueprints.h"
#include "engine/Reflection.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A copy of a template stands for the template's root, with the copy's own layout and name.
struct Resolved {
    // Points into the blueprints passed in or held by the content store, so those must outlive
    // this.
    const ObjectBlueprint* object = nullptr; // its components and children
    RectTransform rect;
    std::string name;
};

// Follows a chain of copies to its last template, whose components and children count, while the
// outermost copy that sets a rectangle or name decides that one. If A copies B and B copies C, and
// only B has a rectangle, the result is C's content in B's rectangle. An unknown template, or the
// depth limit that ends templates copying each other, leaves the object standing for itself.
Resolved Resolve(const ContentStore& content, const ObjectBlueprint& object, int depth = 0) {
    Resolved out{&object, object.rect, object.name};
    if (!object.templateName.empty() && depth < 16) {
        if (const ObjectBlueprint* copied = content.FindTemplate(object.templateName)) {
            const Resolved inner = Resolve(content, *copied, depth + 1);
            out.object = inner.object;
            out.rect = object.hasRect ? object.rect : inner.rect;
            out.name = object.hasName ? object.name : inner.name;
        }
    }
    return out;
}

const ComponentBlueprint* TextOf(const ObjectBlueprint& object) {
    for (const auto& component : object.components) {
        if (component.type && component.type->name == "Text") {
            return &component;
        }
    }
    return nullptr;
}

// A field counts only when its value has the exact kind; a font size written as 24.0 is not an
// Int, so the default of a fresh Text stays.
LabelRoom RoomOf(const ComponentBlueprint& text, const Rect& rect) {
    const Text defaults;
    LabelRoom room{rect.width, rect.height, defaults.fontSize, defaults.bold, defaults.wrap};
    if (const Value* size = text.fields.Find("fontSize"); size && size->IsInt()) {
        room.fontSize = static_cast<int>(size->AsInt());
    }
    if (const Value* bold = text.fields.Find("bold"); bold && bold->IsBool()) {
        room.bold = bold->AsBool();
    }
    if (const Value* wrap = text.fields.Find("wrap"); wrap && wrap->IsBool()) {
        room.wrap = wrap->AsBool();
    }
    return room;
}

// Walks `path` from `root`; the object found and its rectangle.
std::optional<std::pair<Resolved, Rect>> Walk(const ContentStore& content,
                                              const ObjectBlueprint& root, std::string_view path,
                                              const Rect& parent) {
    // The path starts below the root: an empty path gives the root itself, and "A/B" means child A
    // of the root, then its child B.
    Resolved at = Resolve(content, root);
    Rect rect = Layout::Place(parent, at.rect);
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const Resolved* next = nullptr;
        // Declared outside the loop because `next` points at it after the loop ends. Among
        // children with the same name the first wins.
        Resolved child;
        for (const ObjectBlueprint& c : at.object->children) {
            child = Resolve(content, c);
            if (child.name == name) {
                next = &child;
                break;
            }
        }
        if (!next) {
            return std::nullopt;
        }
        at = *next;
        rect = Layout::Place(rect, at.rect);
    }
    return std::make_pair(at, rect);
}

// Depth first, the object itself before its children, in content order. Resolve limits only chains
// of copies, so the depth check here is what ends a template that holds a copy of itself among its
// children.
std::optional<LabelRoom> FirstBelow(const ContentStore& content, const Resolved& at,
                                    const Rect& rect, int depth) {
    if (const ComponentBlueprint* text = TextOf(*at.object)) {
        return RoomOf(*text, rect);
    }
    if (depth > 32) {
        return std::nullopt;
    }
    for (const ObjectBlueprint& c : at.object->children) {
        const Resolved child = Resolve(content, c);
        if (auto room = FirstBelow(content, child, Layout::Place(rect, child.rect), depth + 1)) {
            return room;
        }
    }
    return std::nullopt;
}

} // namespace

LabelFit FitLabel(std::string_view text, const LabelRoom& room, Measures measures) {
    const bool estimate = measures == Measures::Estimate;
    const auto measure = [&room, estimate](const std::string& line) {
        return estimate ? Text::EstimatedWidth(line, room.fontSize, room.bold)
                        : Text::WidthOf(line, room.fontSize, room.bold);
    };
    // The window wraps at whole pixels of the label's width.
    const float wrapWidth = std::floor(room.width);
    // A room narrower than one pixel floors to 0 and is measured without wrapping.
    const auto lines = WrapText(text, wrapWidth, room.wrap && wrapWidth > 0, measure);
    LabelFit fit;
    fit.lines = static_cast<int>(lines.size());
    for (const TextLine& line : lines) {
        fit.widest = std::max(fit.widest, line.width);
    }
    const float lineHeight = estimate ? Text::EstimatedLineHeight(room.fontSize, room.bold)
                                      : Text::LineHeightOf(room.fontSize, room.bold);
    // Only whole lines count: a height of 50 with lines of 20 has room for 2, so a text of 3 lines
    // does not fit.
    fit.room = lineHeight > 0 ? static_cast<int>(std::floor(room.height / lineHeight)) : 0;
    // The width decides only for labels that do not wrap; wrapped ones are judged by their number
    // of lines.
    fit.fits = fit.lines <= fit.room && (room.wrap || fit.widest <= room.width);
    return fit;
}

std::optional<LabelRoom> FindLabelRoom(const ContentStore& content, const ObjectBlueprint& root,
                                       std::string_view path, const Rect& parent) {
    const auto found = Walk(content, root, path, parent);
    if (!found) {
        return std::nullopt;
    }
    // The Text must sit on the named object itself; unlike FirstLabelRoom, this does not look
    // further down.
    const ComponentBlueprint* text = TextOf(*found->first.object);
    if (!text) {
        return std::nullopt;
    }
    return RoomOf(*text, found->second);
}

std::optional<LabelRoom> FirstLabelRoom(const ContentStore& content, const ObjectBlueprint& root,
                                        const Rect& parent) {
    const Resolved at = Resolve(content, root);
    return FirstBelow(content, at, Layout::Place(parent, at.rect), 0);
}

std::optional<Rect> FindObjectRect(const ContentStore& content, const ObjectBlueprint& root,
                                   std::string_view path, const Rect& parent) {
    const auto found = Walk(content, root, path, parent);
    if (!found) {
        return std::nullopt;
    }
    return found->second;
}

} // namespace engine
