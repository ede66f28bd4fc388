#include "services/story/StoryLint.h"

#include <set>

namespace services::story {
namespace {

void Warn(std::vector<Finding>& out, const Story& story, const std::string& pointer,
          const std::string& why) {
    out.push_back(Finding{Finding::Level::Warning, story.file + ": " + pointer + ": " + why});
}

// Blocks a checkpoint can send the story to: values written to the keys a story resumes from.
bool IsResumeKey(std::string_view key) {
    return key == "CurrBlockName" || key.rfind("SkipIntroBlock", 0) == 0;
}

template <class Visit> void ForEachTarget(const Command& command, Visit&& visit) {
    switch (command.Kind()) {
    case CommandKind::Jump:
        visit(command.Get<op::Jump>().target);
        break;
    case CommandKind::If: {
        const auto& c = command.Get<op::If>();
        visit(c.target);
        if (!c.elseTarget.empty()) {
            visit(c.elseTarget);
        }
        break;
    }
    case CommandKind::Menu:
        for (const Choice& choice : command.Get<op::Menu>().choices) {
            visit(choice.target);
        }
        break;
    case CommandKind::PrefSet: {
        const auto& c = command.Get<op::PrefSet>();
        if (c.hasValue && c.value.IsString() && IsResumeKey(c.key)) {
            visit(c.value.AsString());
        }
        break;
    }
    default:
        break;
    }
}

bool EndsTheBlock(const Command& c) {
    switch (c.Kind()) {
    case CommandKind::End:
    case CommandKind::Load:
    case CommandKind::Jump:
    case CommandKind::Menu:
        return true;
    case CommandKind::If:
        return !c.Get<op::If>().elseTarget.empty();
    default:
        return false;
    }
}

// The values each variable can take: its initial value and every literal set, or "any" once
// arithmetic, a saved key, a call or the game (the language) can change it.
struct Possible {
    std::vector<engine::Value> values;
    bool any = false;
};

std::map<std::string, Possible, std::less<>> PossibleValues(const Story& story) {
    std::map<std::string, Possible, std::less<>> possible;
    for (const auto& [name, initial] : story.variables) {
        possible[name].values.push_back(initial);
    }
    possible["Lang"].any = true; // set by the game from the player's language
    for (const Block& block : story.blocks) {
        for (const Command& c : block.commands) {
            if (const auto* set = c.Find<op::Set>()) {
                Possible& p = possible[std::string(set->variable)];
                if (set->hasValue) {
                    p.values.push_back(set->value);
                } else {
                    p.any = true;
                }
            } else if (const auto* get = c.Find<op::PrefGet>()) {
                possible[std::string(get->variable)].any = true;
            } else if (const auto* call = c.Find<op::Call>(); call && !call->result.empty()) {
                possible[std::string(call->result)].any = true;
            }
        }
    }
    return possible;
}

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
        Warn(out, story, pointer, "\"" + std::string(text.id) + "\" has no English form (\"en\")");
    }
}

} // namespace

std::vector<bool> StoryLint::Reachable(const Story& story) {
    std::vector<bool> reached(story.blocks.size(), false);
    std::vector<std::size_t> todo;
    auto reach = [&](std::string_view name) {
        auto it = story.blockIndex.find(name);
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
    std::set<std::string, std::less<>> read, written;
    for (std::size_t b = 0; b < story.blocks.size(); ++b) {
        const Block& block = story.blocks[b];
        if (!reached[b]) {
            Warn(warnings, story, block.pointer,
                 "block \"" + block.name + "\" is never reached from \"" + story.start + "\"");
        }
        if (block.commands.empty() || !EndsTheBlock(block.commands.back())) {
            Warn(warnings, story, block.pointer,
                 "block \"" + block.name +
                     "\" ends without end, load or jump: the player is stuck there");
        }
        for (std::size_t i = 0; i < block.commands.size(); ++i) {
            const Command& command = block.commands[i];
            switch (command.Kind()) {
            case CommandKind::Say:
                CheckText(story, command.Get<op::Say>().text, block.PointerOf(i) + "/say",
                          warnings);
                break;
            case CommandKind::Menu: {
                const auto& choices = command.Get<op::Menu>().choices;
                bool canEnable = false;
                for (std::size_t n = 0; n < choices.size(); ++n) {
                    const Choice& choice = choices[n];
                    CheckText(story, choice.text,
                              block.PointerOf(i) + "/menu/" + std::to_string(n) + "/text",
                              warnings);
                    std::vector<std::string> vars;
                    choice.condition.CollectVariables(vars);
                    read.insert(vars.begin(), vars.end());
                    canEnable = canEnable || !choice.hasCondition ||
                                EvaluatePossible(choice.condition, [&](const Condition& cmp) {
                                    return CanBeTrue(cmp, possible);
                                }) != Truth::False;
                }
                if (!canEnable) {
                    Warn(warnings, story, block.PointerOf(i) + "/menu",
                         "no choice of this menu can ever be enabled: the story stops here");
                }
                break;
            }
            case CommandKind::If: {
                std::vector<std::string> vars;
                command.Get<op::If>().condition->CollectVariables(vars);
                read.insert(vars.begin(), vars.end());
                break;
            }
            case CommandKind::Set: {
                const auto& c = command.Get<op::Set>();
                written.emplace(c.variable);
                if (!c.hasValue && c.from != c.variable) {
                    read.emplace(c.from); // counting up a variable is no read of it
                }
                break;
            }
            case CommandKind::PrefSet: {
                const auto& c = command.Get<op::PrefSet>();
                if (!c.hasValue) {
                    read.emplace(c.variable);
                }
                break;
            }
            case CommandKind::PrefGet:
                written.emplace(command.Get<op::PrefGet>().variable);
                break;
            case CommandKind::Call: {
                const auto& c = command.Get<op::Call>();
                if (!c.result.empty()) {
                    written.emplace(c.result);
                }
                for (std::size_t n = 0; n < c.arguments.size(); ++n) {
                    if (c.arguments[n].isText) {
                        CheckText(story, c.arguments[n].text,
                                  block.PointerOf(i) + "/args/" + std::to_string(n), warnings);
                    }
                }
                break;
            }
            default:
                break;
            }
        }
    }
    for (const std::string& name : written) {
        if (name != "Lang" && !read.contains(name)) {
            Warn(warnings, story, "/variables/" + name,
                 "variable \"" + name + "\" is set but never read");
        }
    }
}

} // namespace services::story
