/*
 * Registers the rating dialog on its base, adding no fields.
 */
#include "game/ui/RateDialog.h"

namespace game {
namespace {

const auto registration = [] {
    return engine::Register<RateDialog>("RateDialog").Base<YesNoDialog>();
}();

} // namespace
} // namespace game
