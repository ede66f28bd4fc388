#pragma once
// The device and the application: quitting, the background, network reachability, the
// running platform, opening URLs, and key input.

#include "engine/Signal.h"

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
    // argument vector); headless runs only record it. A link that cannot be opened raises
    // UrlFailed: at once when the opener answers false, or later through ReportUrlFailed
    // (the system opener learns it from its process, off the main thread, and posts it).
    using UrlOpener = std::function<bool(const std::string&)>;
    static void OpenURL(std::string_view url);
    static void SetUrlOpener(UrlOpener opener);
    // A device with nothing to open links with (no browser, no store app): every link fails.
    // A knob of the device, as the platform is: it outlives a new run.
    static void SetOpenerFails(bool fails) { openerFails = fails; }
    static bool OpenerFails() { return openerFails; }
    // Main thread only.
    static void ReportUrlFailed(const std::string& url);
    static Sink<const std::string&> UrlFailed();
    static const std::vector<std::string>& OpenedUrls() { return opened; }
    static void ResetForNewRun();

private:
    static inline NetworkReachability reachability =
        NetworkReachability::ReachableViaLocalAreaNetwork;
    static inline RuntimePlatform platform = RuntimePlatform::Android;
    static inline std::vector<std::string> opened;
    static inline bool openerFails = false;
};

// Escape is also the Android back key; F1 opens the developers' panel in the window. Tab, the
// arrows and Enter move and press the keyboard focus; V switches the reading voice.
enum class KeyCode {
    Tab = 9,
    Return = 13,
    Escape = 27,
    V = 118,
    UpArrow = 273,
    DownArrow = 274,
    RightArrow = 275,
    LeftArrow = 276,
    F1 = 282
};

class Input {
public:
    // The key went down in this frame. Escape and the Android back key are both Escape.
    static bool GetKeyDown(KeyCode key);
};

} // namespace engine
