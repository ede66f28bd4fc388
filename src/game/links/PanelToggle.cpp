/*
 * Registers the component's field and its two methods by name, so content can bind them, and
 * switches the bound panel active or inactive; without a panel both calls do nothing.
 */
#include "game/links/PanelToggle.h"

#include "engine/Object.h"

namespace game {
namespace {

const auto registration = engine::Register<PanelToggle>("PanelToggle")
                              .Field("panel", &PanelToggle::panel)
                              .Method("Show", &PanelToggle::Show)
                              .Method("Hide", &PanelToggle::Hide);

} // namespace

void PanelToggle::Show() {
    if (panel) {
        panel->SetActive(true);
    }
}

void PanelToggle::Hide() {
    if (panel) {
        panel->SetActive(false);
    }
}

} // namespace game
