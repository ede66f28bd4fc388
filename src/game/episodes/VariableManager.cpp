/*
 * Copies the stored language preference into the story's variables once, at start. A preference
 * changed later does not reach the flowchart through this component, whose Update is empty.
 */
#include "game/episodes/VariableManager.h"

#include "engine/Log.h"
#include "services/prefs/PlainPrefs.h"

namespace game {
namespace {

const auto registration = engine::Register<VariableManager>("VariableManager")
                              .Field("flowchart", &VariableManager::flowchart);

} // namespace

void VariableManager::Start() {
    services::story::Flowchart* target = flowchart.Get();
    if (!target) {
        engine::Log::Error("VariableManager " + Path() + ": no flowchart to hand the language to");
        return;
    }
    target->SetStringVariable("Lang", services::PlainPrefs::GetString("LangPref", "id"));
}

} // namespace game
