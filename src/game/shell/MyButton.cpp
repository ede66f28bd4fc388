/*
 * Ties the button component on the same object to the virtual OnButtonClick, so a subclass handles
 * clicks by overriding that method.
 */
#include "game/shell/MyButton.h"

#include "engine/Object.h"

namespace game {
namespace {

const engine::TypeInfo& registration = MyButton::Reflect();

} // namespace

const engine::TypeInfo& MyButton::Reflect() {
    // The static local registers the type once, however often Reflect is called.
    static const engine::TypeInfo& info =
        engine::Register<MyButton>("MyButton").Field("button", &MyButton::button).Info();
    return info;
}

void MyButton::Start() {
    button = GetObject().GetComponent<engine::Button>();
    if (button) {
        button->AddListener(this, [this] { OnButtonClick(); });
    }
}

} // namespace game
