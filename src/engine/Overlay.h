#pragma once
// Full-screen overlays: a shown ad, a purchase prompt. An overlay is an object in the overlay
// layer, which is drawn above the active scene and every surviving object and survives scene
// loads. While an overlay is open it takes all input: pointer clicks and scripted clicks reach
// only buttons inside overlays, key presses (the back key) reach only the overlay on top, which
// asks KeyDown (a prompt answers the back key as its cancel button). The game underneath keeps
// stepping: its clocks run, its routines and timers fire, scenes may load.
//
//   engine::Object* prompt = engine::Overlay::Open("ui/PurchasePrompt");
//   ...                                  // its buttons work as anywhere else
//   engine::Overlay::Close(prompt);      // gone at the end of the frame
//
// Several overlays stack: the one opened last is on top. Closing is destroying, so a close
// takes effect at the end of the frame like every destruction.

#include <string>
#include <string_view>

namespace engine {

class Object;
enum class KeyCode;

class Overlay {
public:
    // A copy of the template as a new overlay; null (and an error line) when there is no
    // such template.
    static Object* Open(std::string_view templateName);
    // An empty full-screen overlay to build on. Without a raycast-target image of its own it
    // still takes all input, but what lies under it stays visible.
    static Object* OpenEmpty(std::string name);
    static void Close(Object* overlay);
    // Some overlay is open (active and not closing).
    static bool IsOpen();
    // The object is an overlay or lies inside one.
    static bool Contains(const Object& object);
    // The key went down this frame and `overlay` is the overlay on top. Input::GetKeyDown never
    // sees a key an overlay took.
    static bool KeyDown(KeyCode key, const Object& overlay);
};

} // namespace engine
