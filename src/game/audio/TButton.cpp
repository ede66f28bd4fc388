/*
 * Keeps an on/off flag and the picture that shows it in step: a click goes through SetIsOn, which
 * stores the flag and then has UpdateButtons swap the sprite.
 */
#include "game/audio/TButton.h"

#include "engine/Object.h"
#include "engine/ui/Image.h"

namespace game {
namespace {

const auto registration = engine::Register<TButton>("TButton")
                              .Base<MyButton>()
                              .Field("isOn", &TButton::isOn)
                              .Field("on", &TButton::on)
                              .Field("off", &TButton::off)
                              .Method("UpdateButtons", &TButton::UpdateButtons);

} // namespace

void TButton::SetIsOn(bool value) {
    isOn = value;
    UpdateButtons();
}

// Code that writes isOn directly must call this afterwards, or the old picture stays.
void TButton::UpdateButtons() {
    if (auto* image = GetObject().GetComponent<engine::Image>()) {
        image->sprite = isOn ? on : off;
    }
}

void TButton::OnButtonClick() {
    SetIsOn(!isOn);
}

} // namespace game
