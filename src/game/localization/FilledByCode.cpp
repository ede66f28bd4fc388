/*
 * Registers the empty marker component so that content can name it.
 */
#include "game/localization/FilledByCode.h"

namespace game {
namespace {

const auto registration = engine::Register<FilledByCode>("FilledByCode");

} // namespace
} // namespace game
