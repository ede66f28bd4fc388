// Pointer drags: `drag PATH DX DY` presses on the middle of the object, moves by DX, DY
// canvas units over a few frames and lets go, as a finger would.
#include "app/scenario/Runner.h"
#include "app/scenario/Selector.h"
#include "engine/Engine.h"
#include "engine/Value.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PointerTracker.h"

#include <cmath>

namespace app::scenario {
namespace {

using engine::ui::PointerPhase;

// Six moves at 60 frames a second: a tenth of a second, as a brisk swipe takes.
constexpr int moveFrames = 6;

// Canvas units a drag may cover, far beyond any screen either way.
constexpr double maxDrag = 100000;

struct Offset {
    float dx = 0;
    float dy = 0;
};

bool ReadOffset(const Command& c, Offset& offset, Failure& f) {
    double dx = 0, dy = 0;
    if (!ReadNumber(c.WordAt(2), -maxDrag, maxDrag, "DX", dx, f) ||
        !ReadNumber(c.WordAt(3), -maxDrag, maxDrag, "DY", dy, f)) {
        return false;
    }
    offset = Offset{static_cast<float>(dx), static_cast<float>(dy)};
    return true;
}

bool Drag(Runner& runner, const Command& c, const Offset& offset, Failure& f) {
    const float dx = offset.dx, dy = offset.dy;
    // A scene that has just loaded starts first, as a player cannot touch it before.
    if (runner.GetEngine().HasPendingStarts()) {
        runner.RunFrames(1);
    }
    Target target;
    std::string error;
    if (!Resolve(runner.GetEngine(), c.At(1), target, error)) {
        f = Failure{c.At(1), error};
        return false;
    }
    engine::Object* object = target.ReferencedObject();
    if (!object || !object->ActiveInHierarchy()) {
        f = Failure{"an active object at " + c.At(1), object ? "inactive" : "none"};
        return false;
    }
    const engine::Vec2 from = engine::Layout::WorldRect(*object).Center();
    engine::Backend& backend = runner.Session().GetBackend();
    backend.InjectPointer(runner.GetEngine(), PointerPhase::Down, from);
    runner.RunFrames(1);
    for (int i = 1; i <= moveFrames; ++i) {
        const float share = static_cast<float>(i) / moveFrames;
        backend.InjectPointer(runner.GetEngine(), PointerPhase::Move,
                              {from.x + dx * share, from.y + dy * share});
        runner.RunFrames(1);
    }
    backend.InjectPointer(runner.GetEngine(), PointerPhase::Up, {from.x + dx, from.y + dy});
    runner.RunFrames(1);
    return true;
}

const bool registered = [] {
    AddCommand("drag", ReadOffset, Drag, "drag PATH DX DY");
    return true;
}();

} // namespace
} // namespace app::scenario
