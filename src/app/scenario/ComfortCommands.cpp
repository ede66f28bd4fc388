// Script commands on the reading-comfort options.
#include "app/scenario/Runner.h"
#include "app/scenario/Selector.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "game/comfort/KeyboardFocus.h"
#include "game/comfort/ReadingOptions.h"
#include "game/comfort/SelfVoicing.h"

namespace app::scenario {
namespace {

// Parsed arguments of one "set option" line: ReadSetOption fills it and SetOption applies it
// without looking at the command text again. The value is the position of the matched keyword, so
// its meaning depends on the option.
struct OptionValue {
    game::ReadingOption option = game::ReadingOption::TextSize;
    int value = 0;
};

bool ReadSetOption(const Command& c, OptionValue& args, Failure& f) {
    int name = 0;
    // The position in this list is cast straight to game::ReadingOption, so the words must stay in
    // the order of that enum. Reordering either one alone would make the script set a different
    // option.
    if (!ReadKeyword(c.WordAt(2), {"textSize", "selfVoicing", "highContrast", "calmMotion"}, name,
                     f)) {
        return false;
    }
    args.option = static_cast<game::ReadingOption>(name);
    if (args.option == game::ReadingOption::TextSize) {
        return ReadKeyword(c.WordAt(3), {"normal", "large", "larger"}, args.value, f);
    }
    // "off" comes first so that it reads as 0 and "on" as 1; for textSize, "larger" reads as 2.
    return ReadKeyword(c.WordAt(3), {"off", "on"}, args.value, f);
}

bool SetOption(Runner&, const Command&, const OptionValue& args, Failure&) {
    game::ReadingOptions::Set(args.option, args.value);
    return true;
}

bool ExpectSpoken(Runner&, const Command& c, Failure& f) {
    if (c.Size() != 3) {
        return Usage("expect spoken \"TEXT\"", f, c);
    }
    const game::SelfVoicing* voicing = game::SelfVoicing::Get();
    const std::string found = voicing ? voicing->LastSpoken() : std::string();
    if (found != c.At(2)) {
        f = Failure{c.At(2), found.empty() ? std::string("nothing spoken") : found};
        return false;
    }
    return true;
}

bool ExpectFocus(Runner& runner, const Command& c, Failure& f) {
    if (c.Size() != 3) {
        return Usage("expect focus PATH|none", f, c);
    }
    const game::KeyboardFocus* focus = game::KeyboardFocus::Get();
    // Null covers both a missing KeyboardFocus and one with nothing focused, so "none" passes in
    // either case.
    const engine::Button* focused = focus ? focus->Focused() : nullptr;
    const std::string found = focused ? focused->GetObject().Path() : std::string("none");
    // Handled before Resolve, so this word is not looked up as a path, whether quoted or not.
    if (c.At(2) == "none") {
        if (focused) {
            f = Failure{"none", found};
            return false;
        }
        return true;
    }
    Target target;
    std::string error;
    if (!Resolve(runner.GetEngine(), c.At(2), target, error)) {
        f = Failure{c.At(2), error};
        return false;
    }
    const engine::Object* wanted = target.ReferencedObject();
    if (!wanted) {
        f = Failure{c.At(2), "no object"};
        return false;
    }
    // Identity decides the match, not path text; the paths only make the failure readable.
    if (!focused || &focused->GetObject() != wanted) {
        f = Failure{wanted->Path(), found};
        return false;
    }
    return true;
}

// Initializing this constant runs the registrations. The expect commands come without a reader,
// which is why they check their own word count.
const bool registered = [] {
    AddCommand("expect spoken", ExpectSpoken, "expect spoken \"TEXT\"");
    AddCommand("expect focus", ExpectFocus, "expect focus PATH|none");
    AddCommand("set option", ReadSetOption, SetOption,
               "set option textSize normal|large|larger\n"
               "set option selfVoicing|highContrast|calmMotion on|off");
    return true;
}();

} // namespace
} // namespace app::scenario
