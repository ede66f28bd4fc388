#pragma once
// The player character as a scene shows it: a body sprite with an expression ("player/smile")
// and, on top, the three parts of one dress style, whose worn choices the wardrobe model on
// the same object shows. The figure's object tree (template "wardrobe/PlayerFigure") is the
// art contract of docs/art.md: "Body" and the twelve part objects at fixed anchors.

#include "engine/Component.h"
#include "engine/ui/Image.h"

#include <string>

namespace game {

class PlayerFigure : public engine::Component {
public:
    static constexpr const char* bodyFolder = "player/";

    engine::Ref<engine::Image> body;
    std::string expression = "neutral";
    std::string dressStyle = "casual";
    // The wardrobe screen chooses the shown style with its tabs and turns this off.
    bool dressOnStart = true;

    void Start() override;

    // Unknown names are refused with an error line and change nothing.
    void SetExpression(const std::string& name);
    void SetDressStyle(const std::string& name);
    void Show(const std::string& expressionName, const std::string& styleName);

private:
    void ShowStyle(int style);
};

} // namespace game
