#pragma once

#include "engine/Binding.h"
#include "engine/Component.h"
#include "engine/Signal.h"

#include <functional>
#include <vector>

namespace engine {

// A clickable control. Content binds calls in `onClick`; code adds listeners. A click reaches
// the topmost active, interactable button under the pointer.
class Button : public Component {
public:
    bool interactable = true;
    std::vector<Binding> onClick;

    // The listener is dropped when `owner` is destroyed.
    void AddListener(const Component* owner, std::function<void()> listener);
    void RemoveAllListeners();

    // Runs the click (content bindings first, then listeners) if the button is active and
    // interactable; false otherwise.
    bool Click();
    bool IsInteractable() const { return interactable; }
    void SetInteractable(bool value) { interactable = value; }

    bool pressed = false; // the pointer is down on it (drawn darker)

    // Raised after every click that ran, with the button clicked (a click sound listens).
    static Signal<Button, Button&> clicked;

    std::string Describe() const override;

private:
    Signal<Button> listeners;
};

// The selected control (the last one clicked).
class Selection {
public:
    static Object* Current();
    static void Set(Object* object);
};

} // namespace engine
