#pragma once

#include "engine/Component.h"
#include "engine/Geometry.h"
#include "engine/Handle.h"

namespace game {

// Where the three character slots of a story scene stand, by who is on stage. Alone, or
// left and right together, every slot stays where the template put it. The centre slot is
// drawn behind the side ones and steps aside for them: beside one side slot it moves away
// from it by `pairShift`; between both it stands smaller (`crowdScale`, as if a step further
// back) and the side slots move out by `crowdSpread`, so that three faces fit side by side.
class StageLayout : public engine::Component {
public:
    engine::Ref<engine::Object> left;
    engine::Ref<engine::Object> center;
    engine::Ref<engine::Object> right;
    float pairShift = 90;
    float crowdScale = 0.85f;
    float crowdSpread = 50;

    void Awake() override;
    double NextUpdateDue() const override { return never; } // follows Arrange only
    // Places the slots for the ones active now; called after every picture shown or hidden.
    void Arrange();

private:
    void KeepHomes();

    bool homesKept = false;
    engine::RectTransform leftHome;
    engine::RectTransform centerHome;
    engine::RectTransform rightHome;
};

} // namespace game
