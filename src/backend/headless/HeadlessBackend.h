#pragma once

#include "engine/Backend.h"
#include "engine/ui/PointerTracker.h"

namespace backend {

// Runs the game without a window on virtual clocks: every frame is exactly 1/60 s, so
// scripts, tests and benchmarks are deterministic.
class HeadlessBackend final : public engine::Backend {
public:
    static constexpr double frameSeconds = 1.0 / 60.0;

    bool IsHeadless() const override { return true; }
    bool PumpEvents(engine::Engine&) override { return true; }
    double NextFrameDelta() override { return frameSeconds; }
    // Nothing is drawn; what would be shown is recorded, as the window does.
    void Present(engine::Engine& engine) override {
        if (ShowsFrame(engine)) {
            RecordShown(engine);
        }
    }
    void InjectClick(engine::Engine& engine, engine::Button& button) override;
    void InjectPointer(engine::Engine& engine, engine::ui::PointerPhase phase,
                       engine::Vec2 canvasPoint) override {
        pointer.Handle(engine, phase, canvasPoint);
    }

private:
    engine::ui::PointerTracker pointer;
};

} // namespace backend
