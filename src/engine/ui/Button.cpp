/*
 * Runs a button's click and remembers the selected object. A click passes through the content
 * bindings, then this button's own listeners, then the signal shared by all buttons, with a check
 * between stages that the button still exists.
 */
#include "engine/ui/Button.h"

#include "engine/Object.h"

namespace engine {
namespace {

const auto registration = Register<Button>("Button")
                              .Field("interactable", &Button::interactable)
                              .Field("onClick", &Button::onClick)
                              .Method("Click", &Button::Click);

Ref<Object>& Selected() {
    static Ref<Object> selected;
    return selected;
}

} // namespace

void Button::AddListener(const Component* owner, std::function<void()> listener) {
    if (owner) {
        listeners.Connect(owner, [listener = std::move(listener)] { listener(); }).Release();
    } else {
        listeners.Connect(std::move(listener)).Release();
    }
}

void Button::RemoveAllListeners() {
    listeners.Clear();
}

Signal<Button, Button&> Button::clicked;

bool Button::Click() {
    if (!IsActiveAndEnabled() || !interactable) {
        return false;
    }
    // A click may destroy the button's own dialog; destruction waits for the end of the
    // frame, and the bindings are copied so that a listener may change them.
    Ref<Button> self(this);
    // Selected before the bindings run, so they already see this object as current and may select
    // another.
    Selection::Set(&GetObject());
    const auto bindings = onClick;
    for (const Binding& binding : bindings) {
        binding.Invoke();
    }
    // Checked again before each stage, because the one before may have ended the button. The click
    // still counts as run, so the result is true either way.
    if (self) {
        listeners.Raise();
    }
    if (self) {
        clicked.Raise(*this);
    }
    return true;
}

std::string Button::Describe() const {
    // Interactable is reported apart from active: an enabled button that refuses clicks gives
    // "active,disabled".
    const bool active = GetObject().ActiveInHierarchy() && enabled;
    return std::string(active ? "active" : "inactive") + "," +
           (interactable ? "interactable" : "disabled");
}

Object* Selection::Current() {
    return Selected().Get();
}
void Selection::Set(Object* object) {
    Selected() = object;
}

} // namespace engine
