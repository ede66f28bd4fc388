#pragma once

#include "engine/Assets.h"
#include "engine/Component.h"

namespace game {

// The scene controller every scene carries. When it wakes it makes sure the long-lived
// service holder exists; when it starts it starts the scene's music kind. Subclasses (the
// episode map's and the story scenes' controllers) replace the start step with their own.
class BaseController : public engine::Component {
public:
    engine::TemplateRef gameMaster;
    // The scene's music kind: 0 none, 1 menu, 2 to 4 the three story tunes.
    int music = 0;

    void Awake() override;
    void Start() override;

    // Registers the type (bases register before the types derived from them).
    static const engine::TypeInfo& Reflect();

protected:
    virtual void StartMusic() {}
};

} // namespace game
