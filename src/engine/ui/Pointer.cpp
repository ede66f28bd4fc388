/*
 * Finds what lies under a canvas point and presses it. HitTest walks the object trees depth first,
 * placing each rectangle from its parent's, and keeps the last match; ButtonAt climbs from that
 * hit through its parents to a button, which DispatchPointerClick clicks.
 */
#include "engine/ui/Pointer.h"

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"

namespace engine::ui {
namespace {

bool TakesPointer(const Object& object) {
    for (const auto& c : object.Components()) {
        if (!c->IsActiveAndEnabled()) {
            continue;
        }
        if (auto* image = dynamic_cast<const Image*>(c.get()); image && image->raycastTarget) {
            return true;
        }
        if (auto* text = dynamic_cast<const Text*>(c.get()); text && text->raycastTarget) {
            return true;
        }
        if (dynamic_cast<const Button*>(c.get())) {
            return true;
        }
    }
    return false;
}

void Visit(Object& object, const Rect& parentRect, Vec2 parentScale, Vec2 point, Object*& top) {
    if (!object.ActiveInHierarchy() || object.IsDestroyPending()) {
        // Returning here drops the whole subtree, not just this object.
        return;
    }
    const Rect rect = Layout::Place(parentRect, object.rect, parentScale);
    const Vec2 scale{parentScale.x * object.rect.scale.x, parentScale.y * object.rect.scale.y};
    if (rect.Contains(point) && TakesPointer(object)) {
        top = &object; // later in draw order lies on top
    }
    // Children are visited even when this rectangle misses the point, so a child that sticks out
    // of its parent can still be hit.
    for (const auto& child : object.Children()) {
        Visit(*child, rect, scale, point, top);
    }
}

} // namespace

Object* HitTest(const Engine& engine, Vec2 point) {
    Object* top = nullptr;
    for (const auto& root : engine.ActiveScene().roots) {
        Visit(*root, Layout::Canvas(), {1, 1}, point, top);
    }
    // Visited after the scene, so a survivor wins wherever both match.
    for (const auto& root : engine.Survivors().roots) {
        Visit(*root, Layout::Canvas(), {1, 1}, point, top);
    }
    return top;
}

Button* ButtonAt(const Engine& engine, Vec2 point) {
    for (Object* o = HitTest(engine, point); o; o = o->Parent()) {
        if (auto* button = o->GetComponent<Button>()) {
            // The nearest button decides: if it is disabled or not interactable the search ends
            // with null and does not go on to a button further up.
            return button->IsActiveAndEnabled() && button->interactable ? button : nullptr;
        }
    }
    return nullptr;
}

void DispatchPointerClick(Engine& engine, Vec2 point) {
    if (Button* button = ButtonAt(engine, point)) {
        button->Click();
    }
}

} // namespace engine::ui
