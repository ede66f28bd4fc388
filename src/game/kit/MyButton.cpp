/*
 * Binds the button found on this object so that clicks reach OnButtonClick by virtual dispatch;
 * without one, nothing is bound.
 */
#include "game/kit/MyButton.h"

#include "engine/Object.h"

namespace game {
namespace {

const auto registration = engine::Register<MyButton>("MyButton").Field("button", &MyButton::button);

} // namespace

void MyButton::Start() {
    button = GetObject().GetComponent<engine::Button>();
    if (button) {
        button->AddListener(this, [this] { OnButtonClick(); });
    }
}

} // namespace game
