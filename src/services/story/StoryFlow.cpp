/*
 * Works out, by repeating until nothing changes, which values each variable can hold where each
 * block begins. The constructor queues the start block and the checkpoint targets, then takes
 * blocks off the queue, runs Apply over their commands and hands the state on to the blocks they
 * lead to; a block whose state grew is queued again. ValueSet bounds the work: past its limit a
 * set becomes `any`, so a counting loop settles. Before replays commands from the stored states,
 * and CanBeTrue drops branches whose condition no allowed values satisfy.
 */
#include "services/story/StoryFlow.h"

#include <algorithm>
#include <deque>

namespace services::story {
namespace {

// Null matches only null and is settled before Compare is asked. A number and a text stay two
// values even if Compare finds them equal.
bool Same(const engine::Value& a, const engine::Value& b) {
    if (a.IsNull() || b.IsNull()) {
        return a.IsNull() && b.IsNull();
    }
    return Compare(a, CompareOp::Equal, b) && a.IsString() == b.IsString();
}

bool IsResumeKey(std::string_view key) {
    return key == "CurrBlockName" || key.starts_with("SkipIntroBlock");
}

// Values worth trying for a variable nothing bounds: each literal it is compared with and
// its neighbours, so that every comparison of the condition can come out either way.
void LiteralsAround(const Condition& c, const std::string& name, std::vector<engine::Value>& out) {
    if (c.kind != Condition::Kind::Compare) {
        for (const Condition& part : c.parts) {
            LiteralsAround(part, name, out);
        }
        return;
    }
    // `self` matters only when it is the variable sought; `other` then supplies the trial values.
    // For `x >= 3` these are 2, 3 and 4, so the comparison comes out both false and true.
    auto consider = [&](const Operand& self, const Operand& other) {
        if (self.kind != Operand::Kind::Variable || self.name != name) {
            return;
        }
        if (other.kind == Operand::Kind::Integer) {
            for (std::int64_t d = -1; d <= 1; ++d) {
                out.emplace_back(other.number + d);
            }
        } else if (other.kind == Operand::Kind::Text) {
            out.emplace_back(other.name);
            out.emplace_back(other.name + "\x01"); // some other text
        } else {
            out.emplace_back(std::int64_t{0}); // another variable: a few of each kind
            out.emplace_back(std::int64_t{1});
            out.emplace_back(std::int64_t{-1});
            out.emplace_back(std::string());
            out.emplace_back(std::string("\x01"));
        }
    };
    // Both ways round, as the variable may stand on either side. Repeated values are kept and
    // count towards the limit in CanBeTrue.
    consider(c.left, c.right);
    consider(c.right, c.left);
}

} // namespace

// Keeps `values` free of duplicates, which operator== relies on, and empty once `any` is set. With
// 24 known values, a different 25th turns the set into `any`.
void ValueSet::Add(const engine::Value& value) {
    if (any) {
        return;
    }
    for (const auto& known : values) {
        if (Same(known, value)) {
            return;
        }
    }
    if (values.size() >= most) {
        any = true;
        values.clear();
        return;
    }
    values.push_back(value);
}

// A union: the set never comes to allow less than before, which is what lets the constructor's
// loop end.
void ValueSet::Merge(const ValueSet& other) {
    if (other.any) {
        any = true;
        values.clear();
        return;
    }
    for (const auto& value : other.values) {
        Add(value);
    }
}

// Order does not matter. With equal sizes and no duplicates, finding each value of one set in the
// other is enough, so the reverse is not checked.
bool ValueSet::operator==(const ValueSet& other) const {
    if (any || other.any) {
        return any == other.any;
    }
    if (values.size() != other.values.size()) {
        return false;
    }
    for (const auto& value : values) {
        if (std::none_of(other.values.begin(), other.values.end(),
                         [&](const engine::Value& v) { return Same(v, value); })) {
            return false;
        }
    }
    return true;
}

FlowState StoryFlow::Initial(const Story& story) {
    FlowState state;
    for (const auto& [name, initial] : story.variables) {
        state[name].Add(initial);
    }
    // The game sets the language from the player's choice.
    state["Lang"] = ValueSet{{engine::Value("id"), engine::Value("en")}, false};
    // A known null rather than a missing entry, so that "not written yet" survives a merge: a path
    // without a level and one with level 3 give {null, 3}.
    state[recordedLevel].Add(engine::Value());
    return state;
}

void StoryFlow::Apply(const Command& command, FlowState& state) {
    switch (command.Kind()) {
    case CommandKind::Set: {
        const auto& c = command.Get<op::Set>();
        // Built apart from the state because source and target can be the same variable: {0, 1}
        // with `add` 1 becomes {1, 2}, not a mix of old and new.
        ValueSet next;
        if (c.hasValue) {
            next.Add(c.value);
        } else {
            const ValueSet& from = state[std::string(c.from)];
            next.any = from.any;
            for (const auto& v : from.values) {
                // Values that are not integers are dropped. If none is left the set is empty, and
                // CanBeTrue then assumes the condition can hold.
                if (v.IsInt()) {
                    next.Add(engine::Value(v.AsInt() + c.add));
                }
            }
        }
        state[std::string(c.variable)] = std::move(next);
        break;
    }
    case CommandKind::PrefGet:
        state[std::string(command.Get<op::PrefGet>().variable)] = ValueSet{{}, true};
        break;
    case CommandKind::PrefSet: {
        const auto& c = command.Get<op::PrefSet>();
        if (c.key == "CurrScoreLevel") {
            ValueSet level;
            if (c.hasValue) {
                level.Add(c.value);
            } else {
                // A copy of the variable's set as it is now; later changes to the variable leave
                // the recorded level alone.
                level = state[std::string(c.variable)];
            }
            state[recordedLevel] = std::move(level);
        }
        break;
    }
    case CommandKind::Call: {
        const auto& c = command.Get<op::Call>();
        if (!c.result.empty()) {
            state[std::string(c.result)] = ValueSet{{}, true};
        }
        break;
    }
    default:
        break;
    }
}

bool StoryFlow::CanBeTrue(const Condition& condition, const FlowState& state) {
    std::vector<std::string> names;
    condition.CollectVariables(names);
    // Each variable gets one slot, however often the condition names it, so repeats do not
    // multiply the combinations.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    std::vector<std::vector<engine::Value>> candidates;
    std::size_t combinations = 1;
    for (const std::string& name : names) {
        std::vector<engine::Value> values;
        auto it = state.find(name);
        if (it != state.end() && !it->second.any) {
            values = it->second.values;
        } else {
            // A variable missing from the state is treated like one that can be anything.
            LiteralsAround(condition, name, values);
        }
        if (values.empty()) {
            return true; // nothing known to try: assume it can
        }
        combinations *= values.size();
        // Two full sets make 24 * 24 = 576 trials; three would make 13824, past the limit, so the
        // answer is a cautious true.
        if (combinations > 4096) {
            return true;
        }
        candidates.push_back(std::move(values));
    }
    // Counts like an odometer with one wheel per variable. With 2 and 3 candidates it goes 0,0
    // then 1,0 then 0,1 and so on to 1,2; when the last wheel wraps, all six have failed. Without
    // variables the condition is evaluated just once.
    std::vector<std::size_t> pick(names.size(), 0);
    Variables values;
    for (;;) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            values[names[i]] = candidates[i][pick[i]];
        }
        if (Evaluate(condition, values)) {
            return true;
        }
        std::size_t i = 0;
        while (i < pick.size() && ++pick[i] == candidates[i].size()) {
            pick[i++] = 0;
        }
        if (i == pick.size()) {
            return false;
        }
    }
}

// Keeps a reference to the story, which must outlive this object. `entry` has one slot per block,
// empty until a path arrives.
StoryFlow::StoryFlow(const Story& story) : story(story), entry(story.blocks.size()) {
    std::deque<std::size_t> todo;
    // Merges a state into the target block and queues the block if its state grew. A target that
    // names no block is ignored. A block already waiting is not queued twice, since it reads the
    // merged state when its turn comes.
    auto arrive = [&](std::string_view target, const FlowState& state) {
        auto it = story.blockIndex.find(target);
        if (it == story.blockIndex.end()) {
            return;
        }
        std::optional<FlowState>& at = entry[it->second];
        bool changed = false;
        if (!at) {
            at = state;
            changed = true;
        } else {
            for (const auto& [name, set] : state) {
                ValueSet& mine = (*at)[name];
                ValueSet merged = mine;
                merged.Merge(set);
                if (!(merged == mine)) {
                    mine = std::move(merged);
                    changed = true;
                }
            }
        }
        if (changed && std::find(todo.begin(), todo.end(), it->second) == todo.end()) {
            todo.push_back(it->second);
        }
    };
    const FlowState initial = Initial(story);
    arrive(story.start, initial);
    // Looks through every block, reached or not, so a checkpoint written where no path leads still
    // counts as an entry.
    for (const Block& block : story.blocks) {
        for (const Command& c : block.commands) {
            const auto* checkpoint = c.Find<op::PrefSet>();
            if (checkpoint && checkpoint->hasValue && checkpoint->value.IsString() &&
                IsResumeKey(checkpoint->key)) {
                arrive(checkpoint->value.AsString(), initial);
            }
        }
    }
    while (!todo.empty()) {
        const std::size_t index = todo.front();
        todo.pop_front();
        // Has to be a copy: the commands change it as they run, and a jump back to this same block
        // merges into entry[index] meanwhile.
        FlowState state = *entry[index];
        for (const Command& command : story.blocks[index].commands) {
            Apply(command, state);
            bool leaves = false;
            switch (command.Kind()) {
            case CommandKind::Jump:
                arrive(command.Get<op::Jump>().target, state);
                leaves = true;
                break;
            case CommandKind::If: {
                const auto& c = command.Get<op::If>();
                if (CanBeTrue(*c.condition, state)) {
                    arrive(c.target, state);
                }
                // The else side is followed without asking whether the condition can be false, and
                // neither side narrows the state: past `if x == 1`, x keeps all its values.
                // Without an else target the block simply goes on.
                if (!c.elseTarget.empty()) {
                    arrive(c.elseTarget, state);
                    leaves = true;
                }
                break;
            }
            case CommandKind::Menu:
                for (const Choice& choice : command.Get<op::Menu>().choices) {
                    if (!choice.hasCondition || CanBeTrue(choice.condition, state)) {
                        arrive(choice.target, state);
                    }
                }
                leaves = true;
                break;
            case CommandKind::Load:
            case CommandKind::End:
                leaves = true;
                break;
            default:
                break;
            }
            if (leaves) {
                break;
            }
        }
    }
}

std::optional<FlowState> StoryFlow::Before(std::size_t index, std::size_t command) const {
    if (!entry[index]) {
        return std::nullopt;
    }
    // Replays on a copy of the entry state and does not stop at a jump on the way. A `command`
    // past the end gives the state after the last one; `index` must be a valid block.
    FlowState state = *entry[index];
    const auto& commands = story.blocks[index].commands;
    for (std::size_t i = 0; i < command && i < commands.size(); ++i) {
        Apply(commands[i], state);
    }
    return state;
}

} // namespace services::story
