#pragma once

#include "engine/Reflection.h"

namespace game {

// What happens to the dialog that is current when a new one is shown.
enum class DialogShow {
    DONT_SHOW_IF_OTHERS_SHOWING = 0, // the new one is destroyed unshown if a dialog is current
    REPLACE_CURRENT = 1,             // the current one closes
    STACK = 2,                       // the current one hides and stays on the stack
    SHOW_PREVIOUS = 3,               // the dialog given is on the stack already: shown again
    OVER_CURRENT = 4,                // the current one stays visible under the new one
};

} // namespace game

template <> struct engine::EnumNames<game::DialogShow> {
    static constexpr std::pair<const char*, int> table[] = {{"DONT_SHOW_IF_OTHERS_SHOWING", 0},
                                                            {"REPLACE_CURRENT", 1},
                                                            {"STACK", 2},
                                                            {"SHOW_PREVIOUS", 3},
                                                            {"OVER_CURRENT", 4}};
    static_assert(engine::NamesCoverEnum(table, game::DialogShow::OVER_CURRENT));
    static constexpr std::span<const std::pair<const char*, int>> names{table};
};
