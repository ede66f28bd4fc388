#pragma once
// Whether a text fits a label of the content, measured as the window draws it: the lines of
// TextLayout's wrapping, the installed measurer and line height (engine::Text), at the
// label's font size in the rectangle its blueprint gives it on the canvas (or, on screen, the
// rectangle it has). The story checks hold lines and choices against the story screen's
// panels with it, and the story screen pages a line and sizes a choice with the same.

#include "engine/Geometry.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct ContentStore;
struct ObjectBlueprint;

// The room a label has: its rectangle's size and how it sets its text.
struct LabelRoom {
    float width = 0;
    float height = 0;
    int fontSize = 0;
    bool bold = false;
    bool wrap = true;
};

struct LabelFit {
    int lines = 0;    // lines the text takes
    int room = 0;     // whole lines the label's height holds
    float widest = 0; // the widest line
    bool fits = true; // every line within the height, and (unwrapped) the width
};

// Whose measures: those installed (the window's font; the estimate headless) or the headless
// estimate whatever is installed.
enum class Measures { Installed, Estimate };

// The one answer to "does this text fit this label": the story screen pages its lines and
// sizes its choices by it, and the story check holds the texts to it.
LabelFit FitLabel(std::string_view text, const LabelRoom& room,
                  Measures measures = Measures::Installed);

// The room of the Text on the object at `path` below `root` ("Canvas/SayPanel/Line"; empty
// for `root` itself), `root` placed in `parent`. Copies of templates are followed. Nothing
// when there is no such object or it has no Text.
std::optional<LabelRoom> FindLabelRoom(const ContentStore& content, const ObjectBlueprint& root,
                                       std::string_view path, const Rect& parent);
// The room of the first Text at or below `root`, depth first (as a component finds its
// children's label), `root` placed in `parent`.
std::optional<LabelRoom> FirstLabelRoom(const ContentStore& content, const ObjectBlueprint& root,
                                        const Rect& parent);
// The rectangle of the object at `path` below `root`, `root` placed in `parent`.
std::optional<Rect> FindObjectRect(const ContentStore& content, const ObjectBlueprint& root,
                                   std::string_view path, const Rect& parent);

} // namespace engine
