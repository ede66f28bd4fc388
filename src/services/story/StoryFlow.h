#pragma once
// What each variable can hold where each block of a story starts, over every path from the
// start and from every checkpoint the story writes (a resumed story starts with its
// variables at their initial values). Literal assignments and counting are followed; a value
// read with `pref get` or answered by a call can be anything. The level the story has
// written to "CurrScoreLevel" so far is followed too, under `recordedLevel`.

#include "services/story/Story.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace services::story {

// The values a variable can hold: a few known ones, or any.
struct ValueSet {
    static constexpr std::size_t most = 24; // more known values than this count as any
    std::vector<engine::Value> values;
    bool any = false;

    void Add(const engine::Value& value);
    void Merge(const ValueSet& other);
    bool operator==(const ValueSet& other) const;
};

using FlowState = std::map<std::string, ValueSet, std::less<>>;

class StoryFlow {
public:
    // The pseudo-variable of the level written to "CurrScoreLevel"; null until one is.
    static constexpr const char* recordedLevel = "@CurrScoreLevel";

    explicit StoryFlow(const Story& story);

    // The state where block `index` starts; nothing for a block no path reaches.
    const std::optional<FlowState>& AtStart(std::size_t index) const { return entry[index]; }
    // The state just before command `command` of block `index` runs.
    std::optional<FlowState> Before(std::size_t index, std::size_t command) const;
    // What one command does to the state.
    static void Apply(const Command& command, FlowState& state);
    // Whether the condition can be true for some values the state allows (variables taken
    // independently of each other).
    static bool CanBeTrue(const Condition& condition, const FlowState& state);
    // The state of a fresh start: the initial values, the language either one.
    static FlowState Initial(const Story& story);

private:
    const Story& story;
    std::vector<std::optional<FlowState>> entry;
};

} // namespace services::story
