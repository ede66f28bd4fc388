#pragma once
// Grows a panel's reading text with the player's text size: every label at or below the
// object is drawn larger, and the panel grows with it (up to `maxWidth` by `maxHeight`, so it
// stays on the 720x1280 screen), its children placed and sized in proportion, so what fitted
// at the authored size has the room again. The authored
// layout is kept, so a change of size while the screen shows applies at once and a return
// to normal gives back exactly what the content says.

#include "engine/Component.h"
#include "engine/Geometry.h"
#include "engine/Handle.h"
#include "engine/Signal.h"

#include <vector>

namespace engine {
class Text;
}

namespace game {

class ReadingSize : public engine::Component {
public:
    float maxWidth = 700;
    float maxHeight = 1060; // the screen less the top bar and the banner
    // Off for a box the code sizes to its text itself (the toast): only the labels grow.
    bool growBox = true;
    // Objects that sit above a panel anchored to the bottom of the screen, moved up by as much
    // as the panel grows (the story's controls row above the say panel).
    std::vector<engine::Ref<engine::Object>> moveUp;

    void Awake() override;

    // What it applies: 1, 1.2 or 1.4 by the saved text size.
    float Scale() const { return applied; }

private:
    struct Placed {
        engine::Ref<engine::Object> object;
        engine::RectTransform rect;
    };
    struct Label {
        engine::Ref<engine::Text> text;
        int fontSize = 0;
    };
    void Remember(engine::Object& object, bool isRoot);
    void Apply(float scale);

    std::vector<Placed> placed; // [0] is this object
    std::vector<Label> labels;
    std::vector<Placed> moved;
    float applied = 1;
    engine::Connection changed;
};

} // namespace game
