/*
 * Looks for probable mistakes in a story that already parsed, without playing it. Check first
 * works out which blocks can be reached and which values each variable can hold, then walks every
 * command once, warning as it goes and noting which variables are read and written. Variables
 * written but not read are reported last, since a read may stand in any block. Where a value
 * cannot be known the checks assume it could be anything, so they stay silent.
 */
#include "services/story/StoryLint.h"

#include <set>

namespace services::story {
namespace {

void Warn(std::vector<Finding>& out, const Story& story, const std::string& pointer,
          const std::string& why) {
    out.push_back(Finding{Finding::Level::Warning, story.file + ": " + pointer + ": " + why});
}

// Blocks a checkpoint can send the story to: values written to the keys a story resumes from.
bool IsResumeKey(const std::string& key) {
    return key == "CurrBlockName" || key.rfind("SkipIntroBlock", 0) == 0;
}

// Calls `visit` with each block name a command can lead to, conditions ignored. A new command kind
// that names a block must be added here, or Reachable will report its targets as never reached.
template <class Visit> void ForEachTarget(const Command& c, Visit&& visit) {
    switch (c.kind) {
    case CommandKind::Jump:
        visit(c.target);
        break;
    case CommandKind::If:
        visit(c.target);
        // An empty elseTarget means the story goes on with the next command, so there is no block
        // to visit.
        if (!c.elseTarget.empty()) {
            visit(c.elseTarget);
        }
        break;
    case CommandKind::Menu:
        for (const Choice& choice : c.choices) {
            visit(choice.target);
        }
        break;
    case CommandKind::PrefSet:
        // Only a literal text can be followed; a checkpoint stored from a variable has no name
        // known here.
        if (c.hasValue && c.value.IsString() && IsResumeKey(c.key)) {
            visit(c.value.AsString());
        }
        break;
    default:
        break;
    }
}

// True when no path runs past the command. An `if` without "else" falls through when its condition
// is false, so as a last command it leaves the block open.
bool EndsTheBlock(const Command& c) {
    return c.kind == CommandKind::End || c.kind == CommandKind::Load ||
           c.kind == CommandKind::Jump || c.kind == CommandKind::Menu ||
           (c.kind == CommandKind::If && !c.elseTarget.empty());
}

// The values each variable can take: its initial value and every literal set, or "any" once
// arithmetic, a saved key, a call or the game (the language) can change it.
struct Possible {
    std::vector<engine::Value> values;
    bool any = false;
};

// Gathers values over the whole story regardless of order or reachability, so a set in a late
// block also counts for an early menu. With "paid" starting at 0 and one `set` to 1, the list is
// 0, 1. Once `any` is set the list no longer matters, since CanBeTrue tests the flag first.
std::map<std::string, Possible, std::less<>> PossibleValues(const Story& story) {
    std::map<std::string, Possible, std::less<>> possible;
    for (const auto& [name, initial] : story.variables) {
        possible[name].values.push_back(initial);
    }
    possible["Lang"].any = true; // set by the game from the player's language
    for (const Block& block : story.blocks) {
        for (const Command& c : block.commands) {
            if (c.kind == CommandKind::Set) {
                if (c.hasValue) {
                    possible[c.variable].values.push_back(c.value);
                } else {
                    possible[c.variable].any = true;
                }
            } else if (c.kind == CommandKind::PrefGet) {
                possible[c.variable].any = true;
            } else if (c.kind == CommandKind::Call && !c.result.empty()) {
                possible[c.result].any = true;
            }
        }
    }
    return possible;
}

// Compares every possible left value with every possible right one. For `paid == 1` with paid in
// {0, 1}, one pair fails and one holds, so the answer is Maybe; with paid only ever 0 it is False.
// An operand that can be anything, or is not in the map, gives Maybe at once.
Truth CanBeTrue(const Condition& comparison,
                const std::map<std::string, Possible, std::less<>>& possible) {
    auto valuesOf = [&](const Operand& o, std::vector<engine::Value>& out) {
        if (o.kind == Operand::Kind::Integer) {
            out.push_back(engine::Value(o.number));
            return true;
        }
        if (o.kind == Operand::Kind::Text) {
            out.push_back(engine::Value(o.name));
            return true;
        }
        auto it = possible.find(o.name);
        if (it == possible.end() || it->second.any) {
            return false;
        }
        out = it->second.values;
        return true;
    };
    std::vector<engine::Value> left, right;
    if (!valuesOf(comparison.left, left) || !valuesOf(comparison.right, right)) {
        return Truth::Maybe;
    }
    bool someTrue = false, someFalse = false;
    for (const auto& l : left) {
        for (const auto& r : right) {
            (Compare(l, comparison.op, r) ? someTrue : someFalse) = true;
        }
    }
    return someTrue ? (someFalse ? Truth::Maybe : Truth::True) : Truth::False;
}

void CheckText(const Story& story, const StoryText& text, const std::string& pointer,
               std::vector<Finding>& out) {
    if (!text.hasEnglish) {
        Warn(out, story, pointer, "\"" + text.id + "\" has no English form (\"en\")");
    }
}

} // namespace

// A depth-first walk from the start block over block indices; the result runs parallel to
// story.blocks.
std::vector<bool> StoryLint::Reachable(const Story& story) {
    std::vector<bool> reached(story.blocks.size(), false);
    std::vector<std::size_t> todo;
    auto reach = [&](const std::string& name) {
        auto it = story.blockIndex.find(name);
        // Names the story lacks are passed over, as a saved key may be given any text. Marking a
        // block before it is queued means each is queued at most once, so loops between blocks
        // end.
        if (it != story.blockIndex.end() && !reached[it->second]) {
            reached[it->second] = true;
            todo.push_back(it->second);
        }
    };
    reach(story.start);
    while (!todo.empty()) {
        const std::size_t index = todo.back();
        todo.pop_back();
        for (const Command& c : story.blocks[index].commands) {
            ForEachTarget(c, reach);
        }
    }
    return reached;
}

void StoryLint::Check(const Story& story, std::vector<Finding>& warnings) {
    const std::vector<bool> reached = Reachable(story);
    const auto possible = PossibleValues(story);
    // Collected over all blocks, unreached ones included, and compared only after the loop.
    std::set<std::string, std::less<>> read, written;
    for (std::size_t b = 0; b < story.blocks.size(); ++b) {
        const Block& block = story.blocks[b];
        if (!reached[b]) {
            Warn(warnings, story, block.pointer,
                 "block \"" + block.name + "\" is never reached from \"" + story.start + "\"");
        }
        // Only the last command is looked at, and an empty block counts as open. The first test
        // must come first, since back() on an empty vector is undefined.
        if (block.commands.empty() || !EndsTheBlock(block.commands.back())) {
            Warn(warnings, story, block.pointer,
                 "block \"" + block.name +
                     "\" ends without end, load or jump: the player is stuck there");
        }
        for (const Command& c : block.commands) {
            switch (c.kind) {
            case CommandKind::Say:
                CheckText(story, c.text, c.pointer + "/say", warnings);
                break;
            case CommandKind::Menu: {
                bool canEnable = false;
                for (std::size_t i = 0; i < c.choices.size(); ++i) {
                    const Choice& choice = c.choices[i];
                    CheckText(story, choice.text,
                              c.pointer + "/menu/" + std::to_string(i) + "/text", warnings);
                    std::vector<std::string> vars;
                    choice.condition.CollectVariables(vars);
                    read.insert(vars.begin(), vars.end());
                    // One choice that may be enabled is enough, and a choice without a condition
                    // always is. Maybe counts as enabled, so the warning needs every choice to be
                    // False. Reads are collected above this line because the `||` skips evaluation
                    // once the answer is known.
                    canEnable = canEnable || !choice.hasCondition ||
                                EvaluatePossible(choice.condition, [&](const Condition& cmp) {
                                    return CanBeTrue(cmp, possible);
                                }) != Truth::False;
                }
                if (!canEnable) {
                    Warn(warnings, story, c.pointer + "/menu",
                         "no choice of this menu can ever be enabled: the story stops here");
                }
                break;
            }
            case CommandKind::If: {
                std::vector<std::string> vars;
                c.condition.CollectVariables(vars);
                read.insert(vars.begin(), vars.end());
                break;
            }
            case CommandKind::Set:
                written.insert(c.variable);
                // `set n add 1` has `from` equal to `n` and is no read; `set total from n add 0`
                // reads n.
                if (!c.hasValue && c.from != c.variable) {
                    read.insert(c.from); // counting up a variable is no read of it
                }
                break;
            case CommandKind::PrefSet:
                if (!c.hasValue) {
                    read.insert(c.variable);
                }
                break;
            case CommandKind::PrefGet:
                written.insert(c.variable);
                break;
            case CommandKind::Call:
                if (!c.result.empty()) {
                    written.insert(c.result);
                }
                for (std::size_t i = 0; i < c.arguments.size(); ++i) {
                    if (c.arguments[i].isText) {
                        CheckText(story, c.arguments[i].text,
                                  c.pointer + "/args/" + std::to_string(i), warnings);
                    }
                }
                break;
            default:
                break;
            }
        }
    }
    for (const std::string& name : written) {
        // "Lang" is exempt, since the game has its own use for it.
        if (name != "Lang" && !read.contains(name)) {
            Warn(warnings, story, "/variables/" + name,
                 "variable \"" + name + "\" is set but never read");
        }
    }
}

} // namespace services::story
