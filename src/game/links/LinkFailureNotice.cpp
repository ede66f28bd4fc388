/*
 * Shows a toast in the player's language when the application reports a link that failed to open.
 * Awake makes the subscription, and the handler ignores the link itself, so each failure gives the
 * same message.
 */
#include "game/links/LinkFailureNotice.h"

#include "engine/Application.h"
#include "engine/Object.h"
#include "engine/Reflection.h"
#include "game/kit/Toast.h"

namespace game {
namespace {

const auto registration = engine::Register<LinkFailureNotice>("LinkFailureNotice");

} // namespace

void LinkFailureNotice::Awake() {
    if (GetObject().IsOnItsWayOut()) {
        return; // a duplicate service holder: the surviving one tells
    }
    connection = engine::Application::UrlFailed().Connect(this, [](const std::string&) {
        if (Toast* toast = Toast::Require("LinkFailureNotice")) {
            toast->ShowMessage(InPlayersLanguage(cannotOpen), toastSeconds);
        }
    });
}

} // namespace game
