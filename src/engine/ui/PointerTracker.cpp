/*
 * Turns one pointer's events into either a click or a drag. Down notes the press point and the
 * button and drag handler under it; Move makes the press a drag once it has gone far enough, which
 * lets the button go; Up ends the drag or queues the click. Calls to the drag handler are posted
 * through Deliver, not made on the spot.
 */
#include "engine/ui/PointerTracker.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/DragHandler.h"
#include "engine/ui/Pointer.h"

#include <cmath>
#include <cstdio>

namespace engine::ui {
namespace {

Component* DragHandlerAt(const Engine& engine, Vec2 point) {
    Object* hit = HitTest(engine, point);
    // An overlay on screen takes all input: nothing under it scrolls.
    if (hit && engine.IsOverlayOpen() && !engine.IsInOverlay(*hit)) {
        return nullptr;
    }
    // Climbs from the hit to the nearest enabled DragHandler, so a press on a child can drag the
    // parent that holds it.
    for (Object* o = hit; o; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            if (c->IsActiveAndEnabled() && dynamic_cast<DragHandler*>(c.get())) {
                return c.get();
            }
        }
    }
    return nullptr;
}

// The handler's calls run in the next frame's input phase, guarded like any other work.
template <class Call> void Deliver(Engine& engine, const Ref<Component>& target, Call call) {
    engine.Post([target, call] {
        // The target is looked up only when the posted call runs; if it is gone or disabled by
        // then, the call is dropped.
        if (auto* handler = dynamic_cast<DragHandler*>(target.Get())) {
            if (target->IsActiveAndEnabled()) {
                call(*handler);
            }
        }
    });
}

std::string Format(Vec2 p) {
    char text[48];
    std::snprintf(text, sizeof text, "%.0f,%.0f", p.x, p.y);
    return text;
}

} // namespace

void PointerTracker::Handle(Engine& engine, PointerPhase phase, Vec2 canvasPoint) {
    switch (phase) {
    case PointerPhase::Down:
        Down(engine, canvasPoint);
        break;
    case PointerPhase::Move:
        Move(engine, canvasPoint);
        break;
    case PointerPhase::Up:
        Up(engine, canvasPoint);
        break;
    }
}

void PointerTracker::ReleaseButton() {
    if (Button* button = pressed.Get()) {
        button->pressed = false;
    }
    pressed.Reset();
}

void PointerTracker::Down(Engine& engine, Vec2 point) {
    // A second Down without an Up ends the earlier press first, so a drag under way still gets its
    // OnEndDrag.
    if (down) {
        Cancel(engine);
    }
    down = true;
    dragging = false;
    downAt = point;
    last = point;
    Button* button = ButtonAt(engine, point);
    pressed = button;
    if (button) {
        button->pressed = true;
    }
    dragTarget = DragHandlerAt(engine, point);
}

void PointerTracker::Move(Engine& engine, Vec2 point) {
    if (!down) {
        return;
    }
    if (!dragging) {
        const float dx = point.x - downAt.x;
        const float dy = point.y - downAt.y;
        // From (100,100) to (106,108) is 10 units and stays a press; to (109,112) is 15 and starts
        // the drag.
        if (!dragTarget || std::sqrt(dx * dx + dy * dy) < dragThreshold) {
            return;
        }
        dragging = true;
        ReleaseButton();
        const Vec2 from = downAt;
        Deliver(engine, dragTarget, [from](DragHandler& h) { h.OnBeginDrag(from); });
        // The first OnDrag covers the whole way from the press: pressed at x 100 and first past
        // the threshold at 115, it gets 15, not 3.
        last = downAt;
    }
    const Vec2 delta{point.x - last.x, point.y - last.y};
    last = point;
    Deliver(engine, dragTarget, [delta](DragHandler& h) { h.OnDrag(delta); });
}

void PointerTracker::Up(Engine& engine, Vec2 point) {
    if (!down) {
        return;
    }
    if (!(point == last)) {
        Move(engine, point); // the last stretch may start the drag or carry it on
    }
    down = false;
    if (dragging) {
        dragging = false;
        // The posted call holds its own copy of the Ref, so resetting dragTarget right after does
        // not lose it.
        Deliver(engine, dragTarget, [point](DragHandler& h) { h.OnEndDrag(point); });
        dragTarget.Reset();
        return;
    }
    dragTarget.Reset();
    // Read before ReleaseButton, which resets the Ref this comes from.
    Button* button = pressed.Get();
    ReleaseButton();
    // Looked up again at the release point, so a button that was disabled or covered during the
    // press is not clicked either.
    if (!button || ButtonAt(engine, point) != button) {
        return;
    }
    Log::Debug("Pointer click at " + Format(point) + " on " + button->GetObject().Path());
    engine.QueueClick(point);
}

void PointerTracker::Cancel(Engine& engine) {
    ReleaseButton();
    if (dragging) {
        const Vec2 at = last;
        Deliver(engine, dragTarget, [at](DragHandler& h) { h.OnEndDrag(at); });
    }
    dragTarget.Reset();
    down = false;
    dragging = false;
}

} // namespace engine::ui
