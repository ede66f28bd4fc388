/*
 * Declares the components that set the picture on the success and game-over screens. Each has one
 * image to write to and two parallel sets of sprites, the names ending in EN being for English.
 * Start picks a single sprite from one set.
 */
#pragma once

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/ui/Image.h"

namespace game {

// The success screen's picture: the milestone of the level the story recorded, in the
// interface language.
class SetSuccessImage : public engine::Component {
public:
    // Start leaves the screen as it is when this is unset.
    engine::Ref<engine::Image> imageSuccess;
    // Plain pointers, not owned by the component. One left null puts a null sprite on the image
    // when its milestone comes up.
    const engine::Sprite* pdktImageSuccess = nullptr;
    const engine::Sprite* firstDateImageSuccess = nullptr;
    const engine::Sprite* valentineImageSuccess = nullptr;
    const engine::Sprite* standardImageSuccess = nullptr;
    const engine::Sprite* putusImageSuccess = nullptr;
    const engine::Sprite* jombloImageSuccess = nullptr;
    const engine::Sprite* continueImageSuccess = nullptr;
    const engine::Sprite* jadianRiniImageSuccess = nullptr;
    const engine::Sprite* HariLancarRiniImageSuccess = nullptr;
    const engine::Sprite* HariLancarRiniLebaranSuccess = nullptr;
    const engine::Sprite* BersambungSeason2Success = nullptr;
    // Used when the language is English, with no fallback to the sprites above if one is null.
    const engine::Sprite* pdktImageSuccessEN = nullptr;
    const engine::Sprite* firstDateImageSuccessEN = nullptr;
    const engine::Sprite* valentineImageSuccessEN = nullptr;
    const engine::Sprite* standardImageSuccessEN = nullptr;
    const engine::Sprite* putusImageSuccessEN = nullptr;
    const engine::Sprite* jombloImageSuccessEN = nullptr;
    const engine::Sprite* continueImageSuccessEN = nullptr;
    const engine::Sprite* jadianRiniImageSuccessEN = nullptr;
    const engine::Sprite* HariLancarRiniImageSuccessEN = nullptr;
    const engine::Sprite* HariLancarRiniLebaranSuccessEN = nullptr;
    const engine::Sprite* BersambungSeason2SuccessEN = nullptr;

    void Start() override;
};

// The game-over screen's picture, chosen the same way.
class SetGameOverImage : public engine::Component {
public:
    engine::Ref<engine::Image> imageGameOver;
    // Shown for every language other than English.
    const engine::Sprite* smaGameOver = nullptr;
    const engine::Sprite* firstDateImageGameOver = nullptr;
    const engine::Sprite* teesImageGameOver = nullptr;
    // The English counterparts, in the same order as the three above.
    const engine::Sprite* smaGameOverEN = nullptr;
    const engine::Sprite* firstDateImageGameOverEN = nullptr;
    const engine::Sprite* teesImageGameOverEN = nullptr;

    void Start() override;
};

} // namespace game
