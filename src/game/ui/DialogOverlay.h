#pragma once

#include "engine/Component.h"
#include "engine/Signal.h"
#include "engine/ui/Image.h"

namespace game {

// The dimming image behind dialogs: on while any dialog is open, off when the stack empties
// and after every scene load.
class DialogOverlay : public engine::Component {
public:
    engine::Ref<engine::Image> overlay;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SetOverlay(bool on);

    engine::Connection opened;
    engine::Connection closed;
    engine::Connection sceneLoaded;
};

} // namespace game
