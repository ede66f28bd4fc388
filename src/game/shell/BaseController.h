#pragma once

#include "engine/Assets.h"
#include "engine/Component.h"
#include "game/audio/MusicType.h"

namespace game {

// The scene controller every scene carries. When it wakes it makes sure the long-lived
// service holder exists; when it starts it starts the scene's music kind. Subclasses (the
// episode map's and the story scenes' controllers) replace the start step with their own.
class BaseController : public engine::Component {
public:
    engine::TemplateRef gameMaster;
    // The scene's music kind, started when the scene starts.
    MusicType music = MusicType::None;

    void Awake() override;
    void Start() override;

    // Registers the type (bases register before the types derived from them).

protected:
    // Asks the music service for the scene's kind; the episode map's and the story scenes'
    // controllers start none.
    virtual void StartMusic();
};

} // namespace game
