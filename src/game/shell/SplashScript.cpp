/*
 * Start launches a routine that waits, then loads the menu; being game time, the wait stands still
 * at time scale 0.
 */
#include "game/shell/SplashScript.h"

#include "engine/Engine.h"

namespace game {
namespace {

const auto registration = engine::Register<SplashScript>("SplashScript");

} // namespace

void SplashScript::Start() {
    StartRoutine(GoToLoading());
}

engine::Routine SplashScript::GoToLoading() {
    co_await engine::WaitSeconds(showSeconds);
    engine::SceneManager::LoadScene("mainMenu");
}

} // namespace game
