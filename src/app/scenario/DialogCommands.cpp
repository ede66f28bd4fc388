// Script commands on the dialog stack, the dimming overlay and toasts.
#include "app/scenario/Runner.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/ui/Image.h"
#include "game/kit/Toast.h"
#include "game/ui/DialogController.h"
#include "game/ui/DialogOverlay.h"

#include <ostream>

namespace app::scenario {
namespace {

using game::Dialog;
using game::DialogController;
using game::DialogTypeName;

// On false the pointer is null and the failure is already filled in, so callers return at once
// without adding their own.
bool NeedController(DialogController*& controller, Failure& failure) {
    controller = DialogController::instance.Get();
    if (!controller) {
        failure = Failure{"a dialog controller", "none"};
        return false;
    }
    return true;
}

// Null gives "none", the same word the script uses, so an empty current dialog passes "expect
// dialog none" as a plain text comparison.
std::string KindOf(const Dialog* dialog) {
    return dialog ? std::string(DialogTypeName(dialog->dialogType)) : "none";
}

// Joins the kinds in Stack() order, bottom first, the reverse of what DumpDialogs prints. A comma
// goes in only once there is text, so kinds A and B give "A,B" with no spaces, and an empty stack
// gives "none".
std::string StackText(const DialogController& controller) {
    std::string text;
    for (const Dialog* dialog : controller.Stack()) {
        text += (text.empty() ? "" : ",") + KindOf(dialog);
    }
    return text.empty() ? "none" : text;
}

// Only validates the word, leaving the int untouched; ExpectDialog compares the command text
// itself. The false flag asks for a single kind, where ReadStack passes true to accept a
// comma-separated list.
bool ReadDialog(const Command& c, int&, Failure& f) {
    return ReadKindNames(c.WordAt(2), engine::EnumNames<game::DialogType>::names, false,
                         "a dialog kind", f);
}

bool ReadStack(const Command& c, int&, Failure& f) {
    return ReadKindNames(c.WordAt(2), engine::EnumNames<game::DialogType>::names, true,
                         "dialog kinds", f);
}

bool ExpectDialog(Runner&, const Command& c, const int&, Failure& f) {
    DialogController* controller = nullptr;
    if (!NeedController(controller, f)) {
        return false;
    }
    // Looks at the controller's current dialog, not at the last entry of Stack(); the two are read
    // separately, and the dump marks which entry is current.
    return ExpectEqual(c.At(2), KindOf(controller->current.Get()), f);
}

bool ExpectStack(Runner&, const Command& c, const int&, Failure& f) {
    DialogController* controller = nullptr;
    if (!NeedController(controller, f)) {
        return false;
    }
    return ExpectEqual(c.At(2), StackText(*controller), f);
}

bool ReadOverlay(const Command& c, int& index, Failure& f) {
    return ReadKeyword(c.WordAt(2), {"on", "off"}, index, f);
}

// The index from ReadOverlay goes unused, because the word itself is compared. A scene without a
// DialogOverlay fails even when "off" is expected, while a DialogOverlay whose image is unset or
// inactive counts as "off".
bool ExpectOverlay(Runner& runner, const Command& c, const int&, Failure& f) {
    auto* overlay = runner.GetEngine().FindComponent<game::DialogOverlay>();
    if (!overlay) {
        f = Failure{"a DialogOverlay in the scene", "none"};
        return false;
    }
    const engine::Image* image = overlay->overlay.Get();
    const bool on = image && image->IsActiveAndEnabled();
    return ExpectEqual(c.At(2), on ? "on" : "off", f);
}

bool ExpectToast(Runner&, const Command& c, Failure& f) {
    // This command has no reader, so the count must be checked before the third word is accessed
    // below.
    if (c.Size() != 3) {
        return Usage("expect toast \"TEXT\"|none", f, c);
    }
    const game::Toast* toast = game::Toast::instance.Get();
    if (!toast) {
        f = Failure{"a toast service", "none"};
        return false;
    }
    const std::string shown = toast->MessageOnScreen();
    // A quoted "none" is a toast saying none; the bare word means no toast.
    const std::string expected = c.words[2].quoted || c.At(2) != "none" ? c.At(2) : std::string();
    // An empty string stands for no toast on both sides: the bare word none was turned into one
    // above, and MessageOnScreen() is read the same way. One comparison therefore covers both
    // forms of the command.
    if (expected == shown) {
        return true;
    }
    // Real messages are put in quotes so that a toast saying none can't be confused with there
    // being no toast.
    f = Failure{expected.empty() ? "no toast" : "\"" + expected + "\"",
                shown.empty() ? "no toast" : "\"" + shown + "\""};
    return false;
}

void DumpDialogs(Runner&, std::ostream& out) {
    out << "== dialogs\n";
    const DialogController* controller = DialogController::instance.Get();
    // Returning here also leaves out the toast line at the end of the section.
    if (!controller) {
        out << "  no dialog controller\n";
        return;
    }
    const auto stack = controller->Stack();
    if (stack.empty()) {
        out << "  stack empty\n";
    }
    // Top first, as it is seen on screen.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        const Dialog* dialog = *it;
        // The state is picked in order: isShowing wins, then an object still active in the
        // hierarchy is "not showing", and anything else is "hidden". The second case tells a
        // dialog that is active but not flagged as showing from one that is switched off.
        out << "  " << KindOf(dialog) << " at " << dialog->GetObject().Path()
            << (dialog == controller->current.Get() ? " (current)" : "")
            << (dialog->isShowing                         ? " showing"
                : dialog->GetObject().ActiveInHierarchy() ? " not showing"
                                                          : " hidden")
            << "\n";
    }
    // Without a Toast instance no line is printed, whereas an instance with nothing on screen
    // prints "toast: none" and still reports how many are waiting in its queue.
    if (const game::Toast* toast = game::Toast::instance.Get()) {
        const std::string shown = toast->MessageOnScreen();
        out << "  toast: " << (shown.empty() ? "none" : "\"" + shown + "\"") << ", "
            << toast->queue.size() << " waiting\n";
    }
}

// Runs during static initialization, as in the other command files. The two-function form pairs a
// reader with the command that runs after it; "expect toast" passes just one function and does its
// own checking.
const bool registered = [] {
    AddCommand("expect dialog", ReadDialog, ExpectDialog, "expect dialog KIND|none");
    AddCommand("expect stack", ReadStack, ExpectStack, "expect stack KIND,KIND,...|none");
    AddCommand("expect overlay", ReadOverlay, ExpectOverlay, "expect overlay on|off");
    AddCommand("expect toast", ExpectToast, "expect toast \"TEXT\"|none");
    AddDumpSection(DumpDialogs);
    return true;
}();

} // namespace
} // namespace app::scenario
