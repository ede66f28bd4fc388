#pragma once
// A parsed, checked story: its variables with their initial values and its named blocks of
// commands. Built by StoryParser from content/stories/NAME.json (docs/content.md has the
// format); played by StoryRunner. Nothing here knows of panels or art.

#include "engine/Value.h"
#include "services/story/Condition.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {
struct MethodInfo;
class TypeInfo;
} // namespace engine

namespace services::story {

// A text in the story's two languages. A plain string in the file is Indonesian only.
struct StoryText {
    std::string id;
    std::string en;
    bool hasEnglish = false;

    // The form a player of that language reads: English falls back to Indonesian.
    const std::string& For(bool english) const { return english && hasEnglish ? en : id; }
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
    std::string target;
    bool hasCondition = false;
    Condition condition;
};

// A call argument: a literal value, or a text in both languages for a text argument.
struct CallArgument {
    engine::Value value;
    bool isText = false;
    StoryText text;
};

// One command. A flat record: only the members of its kind are used.
struct Command {
    CommandKind kind = CommandKind::End;
    std::string pointer; // its JSON pointer in the file, for messages at run time

    // say: text, who, and an optional picture shown in `slot` first.
    // show: picture into slot; hide: slot.
    StoryText text;
    std::string who;
    std::string picture;
    std::string slot;

    std::vector<Choice> choices; // menu

    // jump: target; if: condition, target (then) and elseTarget (may be empty).
    std::string target;
    std::string elseTarget;
    Condition condition;

    // set: variable = value | variable = (from or variable) + add.
    // pref set: key = value | key = variable; pref get: variable = key (default).
    std::string variable;
    std::string from;
    engine::Value value;
    bool hasValue = false;
    std::int64_t add = 0;
    std::string key;
    engine::Value defaultValue;
    bool hasDefault = false;

    // call
    std::string callName; // "Type.Method"
    const engine::TypeInfo* type = nullptr;
    const engine::MethodInfo* method = nullptr;
    std::vector<CallArgument> arguments;
    std::string result; // variable for the result; empty for none

    std::string scene;  // load
    double seconds = 0; // wait
};

struct Block {
    std::string name;
    std::string pointer;
    std::vector<Command> commands;
};

// Block names are looked up by view, without building a string.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const {
        return std::hash<std::string_view>{}(name);
    }
};

struct Story {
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
