/*
 * Passes quitting and key queries to the engine and links to an installed opener. While there is
 * no Engine, Quit does nothing and the queries answer false. A link that cannot be opened is
 * raised as a signal, from OpenURL itself or from a later ReportUrlFailed.
 */
#include "engine/Application.h"

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {
namespace {

// A function-local static is built on first use, so an opener can be installed during start-up
// whatever the order of other globals.
Application::UrlOpener& Opener() {
    static Application::UrlOpener opener;
    return opener;
}

Signal<Application, const std::string&>& UrlFailedSignal() {
    static Signal<Application, const std::string&> failed;
    return failed;
}

} // namespace

void Application::Quit() {
    if (Engine* engine = Engine::TryGet()) {
        engine->RequestQuit();
    }
}

bool Application::IsQuitRequested() {
    Engine* engine = Engine::TryGet();
    return engine && engine->QuitDone();
}

std::string_view Application::PlatformName(RuntimePlatform value) {
    switch (value) {
    case RuntimePlatform::Android:
        return "android";
    case RuntimePlatform::IPhonePlayer:
        return "iphone";
    case RuntimePlatform::OSXPlayer:
        return "osx";
    case RuntimePlatform::LinuxPlayer:
        return "linux";
    case RuntimePlatform::WindowsPlayer:
        return "windows";
    }
    return "unknown";
}

void Application::OpenURL(std::string_view url) {
    std::string text(url);
    opened.push_back(text);
    Log::Info("Open URL: " + text);
    // openerFails is tested first, so the opener is not called then. Without an opener the link
    // counts as opened.
    const bool opening = !openerFails && (!Opener() || Opener()(text));
    if (!opening) {
        ReportUrlFailed(text);
    }
}

void Application::SetUrlOpener(UrlOpener opener) {
    Opener() = std::move(opener);
}

void Application::ReportUrlFailed(const std::string& url) {
    Log::Warning("Open URL failed: " + url);
    UrlFailedSignal().Raise(url);
}

Sink<const std::string&> Application::UrlFailed() {
    return UrlFailedSignal();
}

// The opener and the platform are kept.
void Application::ResetForNewRun() {
    opened.clear();
    reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
}

bool Input::GetKeyDown(KeyCode key) {
    Engine* engine = Engine::TryGet();
    return engine && engine->KeyDownThisFrame(static_cast<int>(key));
}

} // namespace engine
