/*
 * Dresses a character figure by giving its body the sprite of an expression and switching its part
 * objects so that those of one dress style remain. Show applies the expression first and the style
 * second; each half checks its own name, so a refused expression does not stop a valid style.
 * Start runs Show on the stored field values unless dressOnStart is off.
 */
#include "game/wardrobe/PlayerFigure.h"

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "game/wardrobe/WardrobeParts.h"

namespace game {
namespace {

const auto registration = engine::Register<PlayerFigure>("PlayerFigure")
                              .Field("body", &PlayerFigure::body)
                              .Field("expression", &PlayerFigure::expression)
                              .Field("dressStyle", &PlayerFigure::dressStyle)
                              .Field("dressOnStart", &PlayerFigure::dressOnStart)
                              .Method("SetExpression", &PlayerFigure::SetExpression)
                              .Method("SetDressStyle", &PlayerFigure::SetDressStyle)
                              .Method("Show", &PlayerFigure::Show);

} // namespace

void PlayerFigure::Start() {
    if (dressOnStart) {
        Show(expression, dressStyle);
    }
}

void PlayerFigure::SetExpression(const std::string& name) {
    const engine::Sprite* sprite = engine::Resources::FindSprite(bodyFolder + name);
    // A slash is refused even when a sprite is found, so a name cannot reach into a subfolder.
    if (!sprite || name.find('/') != std::string::npos) {
        engine::Log::Error("PlayerFigure: no expression \"" + name + "\" (sprites " + bodyFolder +
                           "<expression>)");
        return;
    }
    // Stored even without a body to draw on. When called from Start, `name` is this very field,
    // and the self-assignment leaves it as it was.
    expression = name;
    if (body) {
        body->SetSprite(sprite);
    }
}

void PlayerFigure::SetDressStyle(const std::string& name) {
    const int style = WardrobeParts::StyleIndex(name);
    if (style < 0) {
        engine::Log::Error("PlayerFigure: no dress style \"" + name +
                           "\" (casual, jersey, home or school)");
        return;
    }
    dressStyle = name;
    ShowStyle(style);
}

void PlayerFigure::Show(const std::string& expressionName, const std::string& styleName) {
    SetExpression(expressionName);
    SetDressStyle(styleName);
}

void PlayerFigure::ShowStyle(int style) {
    for (int feature = 0; feature < WardrobeParts::featureCount; ++feature) {
        // Children are matched by part name, so "Body" keeps its state. Style 1 turns on features
        // 3 to 5 and turns off the rest.
        for (const auto& child : GetObject().Children()) {
            if (child->name == WardrobeParts::youParts[feature]) {
                child->SetActive(WardrobeParts::StyleOf(feature) == style);
            }
        }
    }
}

} // namespace game
