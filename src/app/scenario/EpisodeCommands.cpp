// Episode commands: `expect clue "FIRST LINE"` checks the first line of the answers on the
// clue dialog in front (answer texts run over several lines, which a script cannot quote).
#include "app/scenario/Runner.h"
#include "engine/Engine.h"
#include "game/episodes/OpenClueDialog.h"

namespace app::scenario {
namespace {

bool ExpectClue(Runner& runner, const Command& c, Failure& f) {
    if (c.Size() != 3) {
        return Usage("expect clue \"FIRST LINE\"", f, c);
    }
    auto* dialog = runner.GetEngine().FindComponent<game::OpenClueDialog>();
    if (!dialog || !dialog->GetObject().ActiveInHierarchy() || !dialog->clueText) {
        f = Failure{"a clue dialog on screen", "none"};
        return false;
    }
    const std::string& text = dialog->clueText->text;
    return ExpectEqual(c.At(2), text.substr(0, text.find('\n')), f);
}

const bool registered = [] {
    AddCommand("expect clue", ExpectClue, "expect clue \"FIRST LINE\"");
    return true;
}();

} // namespace
} // namespace app::scenario
