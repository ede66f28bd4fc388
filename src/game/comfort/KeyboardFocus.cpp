/*
 * Turns key presses into a focus that walks over the buttons and clicks them. Update maps keys to
 * Move and Press, and both ask Reachable for a fresh list each time, so no order is kept between
 * presses. FocusOn is the one place where the focus and its ring change, always together, and it
 * also passes the button's text to the reading voice.
 */
#include "game/comfort/KeyboardFocus.h"

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/Text.h"
#include "game/comfort/ReadingOptions.h"
#include "game/comfort/SelfVoicing.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

const auto registration = engine::Register<KeyboardFocus>("KeyboardFocus")
                              .Method("Move", &KeyboardFocus::Move)
                              .Method("Press", &KeyboardFocus::Press);

constexpr const char* ringTemplate = "ui/FocusRing";
// Buttons whose middles are this close in height read as one row, left to right.
constexpr float rowHeight = 32;

bool Pressed(engine::KeyCode key) {
    return engine::Input::GetKeyDown(key);
}

} // namespace

engine::Signal<KeyboardFocus, int> KeyboardFocus::beforeMove;

void KeyboardFocus::Awake() {
    instance = this;
}

void KeyboardFocus::Update() {
    using engine::KeyCode;
    if (Pressed(KeyCode::V)) {
        ReadingOptions::SetSelfVoicing(!ReadingOptions::SelfVoicing());
    }
    // Several forward keys going down in one frame count as a single step, since they share one
    // test.
    if (Pressed(KeyCode::Tab) || Pressed(KeyCode::DownArrow) || Pressed(KeyCode::RightArrow)) {
        Move(1);
    }
    if (Pressed(KeyCode::UpArrow) || Pressed(KeyCode::LeftArrow)) {
        Move(-1);
    }
    if (Pressed(KeyCode::Return)) {
        Press();
    }
}

std::vector<engine::Button*> KeyboardFocus::Reachable() {
    struct Placed {
        engine::Button* button;
        int row;
        float x;
    };
    std::vector<Placed> placed;
    const engine::Engine& engine = engine::Engine::Get();
    for (engine::Component* component : engine.FindComponents(engine::TypeOf<engine::Button>())) {
        auto* button = static_cast<engine::Button*>(component);
        const engine::Object& object = button->GetObject();
        if (!button->IsActiveAndEnabled() || !button->IsInteractable() || object.IsOnItsWayOut()) {
            continue;
        }
        const engine::Vec2 middle = engine::Layout::WorldRect(object).Center();
        // Only the middle is tested, so a button covered at its edges still counts.
        if (!engine::Layout::Canvas().Contains(middle) ||
            engine::ui::ButtonAt(engine, middle) != button) {
            continue; // covered (a dialog, an ad) or off the screen
        }
        // Heights are cut into bands of rowHeight: middles at y 70 and 90 both give row 2, and 100
        // gives row 3.
        placed.push_back({button, static_cast<int>(std::floor(middle.y / rowHeight)), middle.x});
    }
    // Comparing whole row numbers keeps the order consistent, as the sort requires; a test for
    // "less than 32 apart" would not be transitive.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        return a.row != b.row ? a.row < b.row : a.x < b.x;
    });
    std::vector<engine::Button*> buttons;
    buttons.reserve(placed.size());
    for (const Placed& p : placed) {
        buttons.push_back(p.button);
    }
    return buttons;
}

void KeyboardFocus::Move(int step) {
    // Raised before Reachable runs, so buttons a listener brings in are already counted in this
    // move.
    beforeMove.Raise(step);
    const std::vector<engine::Button*> buttons = Reachable();
    if (buttons.empty()) {
        FocusOn(nullptr);
        return;
    }
    const auto n = static_cast<int>(buttons.size());
    const auto at = std::find(buttons.begin(), buttons.end(), focused.Get());
    int next = 0;
    // With no focus yet, or with the focused button no longer reachable, the walk starts from the
    // end that suits the direction.
    if (at == buttons.end()) {
        next = step >= 0 ? 0 : n - 1;
    } else {
        // The added n turns a negative remainder positive: with n = 5, going back from 0 gives -1,
        // then 4, the last button.
        next = ((static_cast<int>(at - buttons.begin()) + step) % n + n) % n;
    }
    FocusOn(buttons[static_cast<std::size_t>(next)]);
}

void KeyboardFocus::Press() {
    engine::Button* button = focused.Get();
    if (!button) {
        return;
    }
    const std::vector<engine::Button*> buttons = Reachable();
    if (std::find(buttons.begin(), buttons.end(), button) == buttons.end()) {
        return; // covered since it took the focus: a tap would not reach it either
    }
    button->Click();
}

void KeyboardFocus::HandOn(engine::Button* button) {
    // FocusOn makes a ring only for a button, so a ring here means the keyboard is in use.
    if (KeyboardFocus* self = Get(); self && self->ring) {
        self->FocusOn(button);
    }
}

void KeyboardFocus::FocusOn(engine::Button* button) {
    if (engine::Object* old = ring.Get()) {
        engine::Destroy(old);
    }
    ring = nullptr;
    // Set before the null check, so a null button clears the focus as well as the ring.
    focused = button;
    if (!button) {
        return;
    }
    // The ring is drawn with the button, above its picture and label.
    ring = engine::Instantiate(ringTemplate, &button->GetObject());
    // A button with no label, or an empty one, is announced by its object's name.
    std::string said;
    if (const auto* label = button->GetObject().GetComponentInChildren<engine::Text>()) {
        said = label->text;
    }
    SelfVoicing::Say(said.empty() ? button->GetObject().name : said);
}

std::string KeyboardFocus::FocusedPath() const {
    const engine::Button* button = focused.Get();
    return button ? button->GetObject().Path() : std::string("none");
}

} // namespace game
