/*
 * Searches the scene for episode tiles and presses one on the player's behalf, so opening an
 * episode follows the same path as a direct press. Lockable tiles are tried first, and always-open
 * tiles are looked at when no lockable one can be played.
 */
#include "game/episodes/StartNewestEpisode.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "game/episodes/WorldItem.h"
#include "game/episodes/WorldItemOpen.h"

namespace game {
namespace {

const auto registration = engine::Register<StartNewestEpisode>("StartNewestEpisode")
                              .Method("OnClick", &StartNewestEpisode::OnClick);

} // namespace

void StartNewestEpisode::OnClick() {
    const engine::Engine& engine = engine::Engine::Get();
    WorldItem* newest = nullptr;
    for (engine::Component* found : engine.FindComponents(engine::TypeOf<WorldItem>())) {
        auto* tile = static_cast<WorldItem*>(found);
        // A tile decides when it starts whether it is open; its play control says so.
        if (tile->button && tile->button->interactable &&
            (!newest || tile->world > newest->world)) {
            // The highest world wins: with 3, 7 and 5 playable, 7 is kept. On equal worlds the
            // tile found first stays.
            newest = tile;
        }
    }
    if (newest) {
        newest->OnButtonClick();
        return;
    }
    // Here the lowest world wins, the reverse of the search above.
    WorldItemOpen* first = nullptr;
    for (engine::Component* found : engine.FindComponents(engine::TypeOf<WorldItemOpen>())) {
        auto* tile = static_cast<WorldItemOpen*>(found);
        if (!first || tile->world < first->world) {
            first = tile;
        }
    }
    if (first) {
        first->OnButtonClick();
        return;
    }
    engine::Log::Warning("StartNewestEpisode " + Path() + ": no episode tile on this map");
}

} // namespace game
