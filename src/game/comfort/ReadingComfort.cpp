/*
 * Passes the saved calm-motion choice to the engine, from Awake and again whenever
 * ReadingOptions::changed is raised.
 */
#include "game/comfort/ReadingComfort.h"

#include "engine/Motion.h"
#include "engine/Reflection.h"
#include "game/comfort/ReadingOptions.h"

namespace game {
namespace {

const auto registration = engine::Register<ReadingComfort>("ReadingComfort");

} // namespace

void ReadingComfort::Awake() {
    instance = this;
    changed = ReadingOptions::changed.Connect(this, [this] { Follow(); });
    // The signal reports only later changes, so the saved value is applied here.
    Follow();
}

void ReadingComfort::Follow() {
    engine::Motion::SetCalm(ReadingOptions::CalmMotion());
}

} // namespace game
