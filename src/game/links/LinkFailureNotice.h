#pragma once

#include "engine/Component.h"
#include "engine/Signal.h"
#include "game/localization/CodeText.h"

namespace game {

// Tells the player when a link could not be opened (no browser, no store app, a link the
// opener refuses), where the press would otherwise seem to do nothing. Lives on the service
// holder, so every control that opens a link is covered: the links panel, the map's store
// tiles and the level loader's URL.
class LinkFailureNotice : public engine::Component {
public:
    static constexpr CodeText cannotOpen{
        "links_cannot_open",
        "Tautan tidak bisa dibuka: tidak ada browser atau aplikasi toko di perangkat ini."};
    static constexpr float toastSeconds = 2.0f;

    void Awake() override;

private:
    engine::Connection connection;
};

} // namespace game
