#pragma once
// A parsed, checked story: its variables with their initial values and its named blocks of
// commands. Built by StoryParser from content/stories/NAME.json (docs/content.md has the
// format); played by StoryRunner. Nothing here knows of panels or art.

#include "engine/Value.h"
#include "services/story/Condition.h"
#include "services/story/TextPool.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace engine {
struct MethodInfo;
class TypeInfo;
} // namespace engine

namespace services::story {

// A text in the story's two languages. A plain string in the file is Indonesian only.
struct StoryText {
    std::string_view id;
    std::string_view en;
    bool hasEnglish = false;
    // The line id ("key"): names the text for good, whatever its words become. Empty for a
    // text not tagged yet (kisah --tag gives every text one).
    std::string_view key;

    // The form a player of that language reads: English falls back to Indonesian.
    std::string_view For(bool english) const { return english && hasEnglish ? en : id; }
};

enum class CommandKind {
    Say,
    Menu,
    Jump,
    If,
    Set,
    PrefSet,
    PrefGet,
    Call,
    Show,
    Hide,
    Load,
    Wait,
    End
};

struct Choice {
    StoryText text;
    std::string_view target;
    bool hasCondition = false;
    Condition condition;
};

// A call argument: a literal value, or a text in both languages for a text argument.
struct CallArgument {
    engine::Value value;
    bool isText = false;
    StoryText text;
};

// The operands of each kind of command. Texts are views into the story's pool.
namespace op {

// A line: text, speaker, and an optional picture shown in `slot` first.
struct Say {
    StoryText text;
    std::string_view who;
    std::string_view picture;
    std::string_view slot;
};
struct Menu {
    std::vector<Choice> choices;
};
struct Jump {
    std::string_view target;
};
// Goes to `target` when the condition holds, else to `elseTarget` (may be empty: on).
struct If {
    std::unique_ptr<const Condition> condition;
    std::string_view target;
    std::string_view elseTarget;
};
// variable = value | variable = (from or variable) + add.
struct Set {
    std::string_view variable;
    std::string_view from;
    bool hasValue = false;
    std::int64_t add = 0;
    engine::Value value;
};
// key = value | key = variable.
struct PrefSet {
    std::string_view key;
    std::string_view variable;
    bool hasValue = false;
    engine::Value value;
};
// variable = key, or `defaultValue` when the key was never saved.
struct PrefGet {
    std::string_view key;
    std::string_view variable;
    bool hasDefault = false;
    engine::Value defaultValue;
};
struct Call {
    std::string_view callName; // "Type.Method"
    const engine::TypeInfo* type = nullptr;
    const engine::MethodInfo* method = nullptr;
    std::vector<CallArgument> arguments;
    std::string_view result; // variable for the result; empty for none
};
struct Show {
    std::string_view picture;
    std::string_view slot;
    std::string_view dress; // the player's dress style from here on; empty: unchanged
};
struct Hide {
    std::string_view slot;
};
struct Load {
    std::string_view scene;
};
struct Wait {
    double seconds = 0; // game time
};
struct End {};

} // namespace op

// One command: its kind's operands and nothing else. The alternatives are in the order of
// CommandKind.
class Command {
public:
    using Operands =
        std::variant<op::Say, op::Menu, op::Jump, op::If, op::Set, op::PrefSet, op::PrefGet,
                     op::Call, op::Show, op::Hide, op::Load, op::Wait, op::End>;

    Command() : operands(op::End{}) {}
    template <class T> explicit Command(T kindOperands) : operands(std::move(kindOperands)) {}

    CommandKind Kind() const { return static_cast<CommandKind>(operands.index()); }
    template <class T> bool Is() const { return std::holds_alternative<T>(operands); }
    // The operands of the command's own kind; asking for another kind is a programming error.
    template <class T> const T& Get() const { return *std::get_if<T>(&operands); }
    template <class T> T& Get() { return *std::get_if<T>(&operands); }
    template <class T> const T* Find() const { return std::get_if<T>(&operands); }

private:
    Operands operands;
};

struct Block {
    std::string name;
    std::string pointer;
    std::vector<Command> commands;

    // A command's JSON pointer in the file, for messages: "/blocks/Opening/3".
    std::string PointerOf(std::size_t index) const { return pointer + "/" + std::to_string(index); }
    std::string PointerOf(const Command& command) const {
        return PointerOf(static_cast<std::size_t>(&command - commands.data()));
    }
};

// Block names are looked up by view, without building a string.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const {
        return std::hash<std::string_view>{}(name);
    }
};

struct Story {
    Story() = default;
    Story(const Story&) = delete; // its commands point into its own pool
    Story& operator=(const Story&) = delete;

    TextPool texts;   // first: everything below points into it
    std::string name; // the story scene it belongs to: "scene1"
    std::string file; // "content/stories/scene1.json"
    int episode = -1; // episode index; -1 when the file gives none
    std::string dressStyle = "casual";
    bool wardrobe = false;
    std::map<std::string, engine::Value, std::less<>> variables; // initial values
    std::string start;
    std::vector<Block> blocks; // in file order
    std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> blockIndex;

    const Block* FindBlock(std::string_view blockName) const {
        auto it = blockIndex.find(blockName);
        return it == blockIndex.end() ? nullptr : &blocks[it->second];
    }
};

} // namespace services::story
