#pragma once
// The device and the application: quitting, the background, network reachability, the
// running platform, opening URLs, and key input.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork
};
enum class RuntimePlatform { Android, IPhonePlayer, OSXPlayer, LinuxPlayer, WindowsPlayer };

class Application {
public:
    // A request: carried out at the end of the frame, after the stores have saved.
    static void Quit();
    static bool IsQuitRequested();

    static NetworkReachability InternetReachability() { return reachability; }
    static void SetInternetReachability(NetworkReachability value) { reachability = value; }

    static RuntimePlatform Platform() { return platform; }
    static void SetPlatform(RuntimePlatform value) { platform = value; }
    static std::string_view PlatformName(RuntimePlatform value);

    // The URL goes to the opener the backend installs (the system opener, started with an
    // argument vector); headless runs only record it.
    static void OpenURL(std::string_view url);
    static void SetUrlOpener(std::function<void(const std::string&)> opener);
    static const std::vector<std::string>& OpenedUrls() { return opened; }
    static void ResetForNewRun();

private:
    static inline NetworkReachability reachability =
        NetworkReachability::ReachableViaLocalAreaNetwork;
    static inline RuntimePlatform platform = RuntimePlatform::Android;
    static inline std::vector<std::string> opened;
};

// Escape is also the Android back key; F1 opens the developers' panel in the window.
enum class KeyCode { Escape = 27, F1 = 282 };

class Input {
public:
    // The key went down in this frame. Escape and the Android back key are both Escape.
    static bool GetKeyDown(KeyCode key);
};

} // namespace engine
