/*
 * Passes quit requests and key queries to the running Engine, and keeps the opened URLs and the
 * network state in statics. The Engine is looked up on each call, so without one Quit does nothing
 * and the queries return false.
 */
#include "engine/Application.h"

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {
namespace {

std::function<void(const std::string&)>& Opener() {
    // Built on the first call, so an opener can be installed at any point of start-up; it stays
    // empty until SetUrlOpener fills it.
    static std::function<void(const std::string&)> opener;
    return opener;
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
    if (Opener()) {
        Opener()(text);
    }
}

void Application::SetUrlOpener(std::function<void(const std::string&)> opener) {
    Opener() = std::move(opener);
}

void Application::ResetForNewRun() {
    // The platform and the installed opener are kept across runs.
    opened.clear();
    reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
}

bool Input::GetKeyDown(KeyCode key) {
    Engine* engine = Engine::TryGet();
    return engine && engine->KeyDownThisFrame(static_cast<int>(key));
}

} // namespace engine
