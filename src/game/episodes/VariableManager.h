#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "services/story/Flowchart.h"

namespace game {

// Hands the interface language to the story: when it starts it sets the flowchart's text
// variable "Lang" to "LangPref" exactly as stored (default "id"), so a story reads "en" as
// English and anything else as Indonesian. It sits before the flowchart on its object, so the
// first line is already in the player's language.
class VariableManager : public engine::Component {
public:
    engine::Ref<services::story::Flowchart> flowchart;

    void Start() override;
    void Update() override {}
    double NextUpdateDue() const override { return never; }
};

} // namespace game
