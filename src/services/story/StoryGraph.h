#pragma once
// A story's flowchart in Graphviz's dot language, for writers: one node per block (its name
// and its first line), one edge per jump, choice and branch (a choice's edge carries its
// text, a branch's its condition). The start block is bold, a checkpoint (a block a
// "CurrBlockName" or "SkipIntroBlock..." write names) has a double border, a block that
// pays (a coin or diamond call) is gold and says what it charges, as is a choice that leads
// to it, and an ending (`end` or `load`) is filled and names where it goes.

#include "services/story/Story.h"

#include <string>

namespace services::story {

// The condition as a writer would write it: "paid == 1 and Lang != 'en'".
std::string ConditionText(const Condition& condition);

std::string StoryDot(const Story& story);

} // namespace services::story
