#pragma once
// High contrast for a panel: while the player has it on, the panel's and its buttons' pictures
// give way to plain colours (light panels, dark buttons and plates) and every label takes the
// colour that stands out on what lies under it (Contrast.h holds the pair to 7:1 at least).
// Icons keep their pictures. What the content says is kept, so switching back restores it.

#include "engine/Component.h"
#include "engine/Geometry.h"
#include "engine/Handle.h"
#include "engine/Signal.h"

#include <vector>

namespace engine {
class Image;
class Text;
struct Sprite;
} // namespace engine

namespace game {

class ContrastLook : public engine::Component {
public:
    void Awake() override;

private:
    struct Picture {
        engine::Ref<engine::Image> image;
        const engine::Sprite* sprite = nullptr;
        engine::Color color;
        bool darkUnder = false; // a button or a dark plate: light text on it
    };
    struct Label {
        engine::Ref<engine::Text> text;
        engine::Color color;
        bool onDark = false;
    };
    void Remember(engine::Object& object, bool onDark);
    void Apply(bool on);

    std::vector<Picture> pictures;
    std::vector<Label> labels;
    engine::Connection changed;
};

} // namespace game
