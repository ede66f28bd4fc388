/*
 * Registers the map controller with BaseController as its base; the steps themselves are empty
 * overrides in the header.
 */
#include "game/shell/SelectEpisodeManager.h"

namespace game {
namespace {

const auto registration = [] {
    return engine::Register<SelectEpisodeManager>("SelectEpisodeManager")
        .Base<BaseController>()
        .Method("RequestBanner", &SelectEpisodeManager::RequestBanner);
}();

} // namespace
} // namespace game
