// Script commands on the reading-comfort options.
#include "app/scenario/Runner.h"
#include "game/comfort/ReadingOptions.h"

namespace app::scenario {
namespace {

struct OptionValue {
    game::ReadingOption option = game::ReadingOption::TextSize;
    int value = 0;
};

bool ReadSetOption(const Command& c, OptionValue& args, Failure& f) {
    int name = 0;
    if (!ReadKeyword(c.WordAt(2), {"textSize", "selfVoicing", "highContrast", "calmMotion"}, name,
                     f)) {
        return false;
    }
    args.option = static_cast<game::ReadingOption>(name);
    if (args.option == game::ReadingOption::TextSize) {
        return ReadKeyword(c.WordAt(3), {"normal", "large", "larger"}, args.value, f);
    }
    return ReadKeyword(c.WordAt(3), {"off", "on"}, args.value, f);
}

bool SetOption(Runner&, const Command&, const OptionValue& args, Failure&) {
    game::ReadingOptions::Set(args.option, args.value);
    return true;
}

const bool registered = [] {
    AddCommand("set option", ReadSetOption, SetOption,
               "set option textSize normal|large|larger\n"
               "set option selfVoicing|highContrast|calmMotion on|off");
    return true;
}();

} // namespace
} // namespace app::scenario
