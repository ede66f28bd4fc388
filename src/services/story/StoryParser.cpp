/*
 * Turns the JSON of one story into a Story, or into findings and a null pointer. ParseFile loads
 * the file and hands it to Parse, which lets a StoryReader fill the story and counts its errors
 * through a Reader. The order is fixed: variables and block names are read before the commands,
 * because commands are checked against both. Reading goes on after most errors, so that one run
 * names many mistakes; the functions return false once they have reported one. What lies outside
 * the file, scenes, sprites and callable types, is asked of the StoryEnvironment.
 */
#include "services/story/StoryParser.h"

#include "engine/Assets.h"
#include "engine/Binding.h"
#include "engine/Blueprints.h"
#include "engine/ContentLoader.h"
#include "engine/JsonReader.h"
#include "engine/LoadContext.h"
#include "engine/Reflection.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <set>

namespace services::story {

// Only scenes are looked up in the content this environment was made with; sprites and types come
// from the engine's global tables, which must be filled before a story is parsed.
bool ContentEnvironment::SceneExists(std::string_view scene) const {
    return content.FindScene(scene) != nullptr;
}
bool ContentEnvironment::SpriteExists(std::string_view sprite) const {
    return engine::Resources::FindSprite(sprite) != nullptr;
}
const engine::TypeInfo* ContentEnvironment::FindType(std::string_view type) const {
    return engine::TypeRegistry::Find(type);
}

// Compared exactly, so "Left" is no slot. The messages in ReadSlot spell out the same four names
// and have to change with them.
bool IsStorySlot(std::string_view slot) {
    return slot == "background" || slot == "left" || slot == "center" || slot == "right";
}

// Serves both the story's own "dressStyle" and the "dress" of a show command; the message at each
// of the two places lists these names again.
bool IsDressStyle(std::string_view style) {
    return style == "casual" || style == "jersey" || style == "home" || style == "school";
}

// Compares with the ASCII ranges instead of calling isalpha, so the result does not depend on the
// locale and letters outside ASCII are refused. "intro.01-a" passes; an empty id, one with a space
// or one of 65 characters does not.
bool IsLineId(std::string_view id) {
    if (id.empty() || id.size() > 64) {
        return false;
    }
    for (const char c : id) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && !(c >= '0' && c <= '9') && c != '-' && c != '_' && c != '.') {
            return false;
        }
    }
    return true;
}

namespace {

using engine::Value;

// The order decides which of two commands in one object is named first. ReadCommand takes the last
// key, "end", without comparing it, so a new key needs its own branch above that point or it would
// be read as an end.
constexpr std::array<std::string_view, 12> commandKeys{
    "say", "menu", "jump", "if", "set", "pref", "call", "show", "hide", "load", "wait", "end"};

// A digit may stand anywhere but first: "day2" and "_x" pass, "2day" does not. Since "and" and
// "or" are refused here, no declared variable can have one of these names.
bool IsIdentifier(std::string_view name) {
    if (name.empty() || name == "and" || name == "or") {
        return false;
    }
    for (std::size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (!(std::isalpha(c) || c == '_' || (i > 0 && std::isdigit(c)))) {
            return false;
        }
    }
    return true;
}

// The file, the JSON pointer being read, and the findings so far. The pointer is kept as its
// segments and spelt out only when asked for (once a command, or for a message): most of
// the places a story is read at are never named.
class Reader {
public:
    Reader(const std::string& file, std::vector<Finding>& findings)
        : file(file), findings(findings) {
        // Room for the usual depth without growing: "/blocks/Intro/3/menu/1/text/en" has seven
        // segments.
        segments.reserve(16);
    }

    // `segment` must outlive its place on the stack (a key of the JSON being read, or a
    // literal).
    void Push(std::string_view segment) { segments.push_back(Segment{segment, 0}); }
    // Stored one higher, because 0 marks a segment that is a key; index 0 would otherwise be taken
    // for an empty key.
    void Push(std::size_t index) { segments.push_back(Segment{{}, index + 1}); }
    void Pop() { segments.pop_back(); }
    // Always returns false, so a caller can report and fail in one statement. The finding names
    // the place the open scopes stand at, so the scope of a field has to be opened before its
    // error is reported.
    bool Error(std::string_view reason) {
        findings.push_back(Finding{Finding::Level::Error, At() + std::string(reason)});
        ++errors;
        return false;
    }
    // For the root the pointer is empty and "/" is shown in its place, so the message still has a
    // place between file and reason.
    std::string At() const {
        const std::string pointer = Pointer();
        return file + ": " + (pointer.empty() ? "/" : pointer) + ": ";
    }
    std::string Pointer() const {
        std::string pointer;
        for (const Segment& segment : segments) {
            pointer += '/';
            if (segment.indexPlusOne) {
                // Enough for 64 bits, whose largest value has 20 digits. to_chars writes no
                // closing zero, hence the append up to `end`.
                char digits[24];
                const auto end =
                    std::to_chars(digits, digits + sizeof digits, segment.indexPlusOne - 1).ptr;
                pointer.append(digits, end);
                continue;
            }
            // A key may itself hold "/" or "~", which a JSON pointer must write escaped; an index
            // needs no such step.
            engine::JsonReader::AppendPointerToken(pointer, segment.key);
        }
        return pointer;
    }
    // Counts only what went through this reader. The findings vector may already hold those of
    // other stories, so its size can't tell whether this one failed.
    int Errors() const { return errors; }

private:
    struct Segment {
        std::string_view key;
        std::size_t indexPlusOne; // 0 for a key
    };

    const std::string& file;
    std::vector<Finding>& findings;
    std::vector<Segment> segments;
    int errors = 0;
};

// Keeps a segment on the pointer for as long as the block of code runs, and takes it off on every
// early return as well. It can't be copied, since a copy would pop a second time and spoil the
// pointer for all that follows.
class Scope {
public:
    Scope(Reader& r, std::string_view segment) : r(r) { r.Push(segment); }
    Scope(Reader& r, std::size_t index) : r(r) { r.Push(index); }
    ~Scope() { r.Pop(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    Reader& r;
};

// Used to say in a message what was found; kinds other than text and integer go by the engine's
// own name for them.
const char* KindWord(const Value& v) {
    return v.IsString() ? "a text" : (v.IsInt() ? "an integer" : v.KindName());
}

// Fills the given story in place and reports through `r`. The functions for single fields write to
// an `out` parameter and return whether the field was right; after a false, `out` may be half
// filled and is not to be used.
class StoryReader {
public:
    StoryReader(Story& story, const StoryEnvironment& env, Reader& r)
        : story(story), env(env), r(r) {}

    void Read(const Value& json) {
        if (!json.IsObject()) {
            r.Error("a story file is an object with \"variables\", \"start\" and \"blocks\"");
            // None of the fields can be looked up in anything but an object, so this ends the
            // reading.
            return;
        }
        for (const auto& [key, v] : json.GetMembers()) {
            static const std::set<std::string, std::less<>> known{
                "episode", "dressStyle", "wardrobe", "variables", "start", "blocks"};
            // An unknown field is an error, not something to skip: a misspelt "wardrobe" would
            // otherwise go unnoticed. The rest is read all the same.
            if (!known.contains(key)) {
                Scope s(r, key);
                r.Error("unknown field \"" + key + "\"");
            }
        }
        ReadHeader(json);
        // Before the blocks, since conditions, set, pref and call are checked against the declared
        // names and the types of their starting values.
        ReadVariables(json.Find("variables"));
        const Value* blocks = json.Find("blocks");
        // Missing, of another kind or empty all end here: without a block there is neither a start
        // nor a target to check.
        if (!blocks || !blocks->IsObject() || blocks->GetMembers().empty()) {
            Scope s(r, "blocks");
            r.Error("expected an object of named blocks, each an array of commands");
            return;
        }
        // Names first, so that every target can be checked wherever it appears. A name given
        // twice never gets here: the JSON reader refuses a key repeated in one object.
        for (const auto& [name, commands] : blocks->GetMembers()) {
            Scope s(r, "blocks");
            Scope b(r, name);
            // The size before the push is the index the new block gets on the next line; swapped,
            // the two lines would leave each name pointing one block too far.
            story.blockIndex.emplace(name, story.blocks.size());
            story.blocks.push_back(Block{name, r.Pointer(), {}});
        }
        // Needs the block names collected above.
        ReadStart(json.Find("start"));
        std::size_t index = 0;
        for (const auto& [name, commands] : blocks->GetMembers()) {
            Scope s(r, "blocks");
            Scope b(r, name);
            // Counted up before the checks below, so that a block skipped by `continue` does not
            // shift the commands of those after it. Both loops go over the same members in the
            // same order, which keeps index and name together.
            Block& block = story.blocks[index++];
            if (!commands.IsArray()) {
                r.Error("a block is an array of commands");
                continue;
            }
            if (commands.Items().empty()) {
                // The start of an empty block would have nothing to run. The loop below then does
                // nothing.
                r.Error("block \"" + name + "\" has no commands");
            }
            block.commands.reserve(commands.Items().size());
            for (std::size_t i = 0; i < commands.Items().size(); ++i) {
                Scope c(r, i);
                Command command;
                // A command with an error is left out, which shifts the indices of those behind
                // it. That does no harm, because Parse returns no story once an error is counted.
                if (ReadCommand(commands.Items()[i], command)) {
                    block.commands.push_back(std::move(command));
                }
            }
        }
    }

private:
    void ReadHeader(const Value& json) {
        if (const Value* e = json.Find("episode")) {
            Scope s(r, "episode");
            // Up to 999, the same three digits the lint accepts behind a checkpoint key. A number
            // with decimals is refused too.
            if (!e->IsInt() || e->AsInt() < 0 || e->AsInt() > 999) {
                r.Error("expected the episode index, an integer from 0");
            } else {
                story.episode = static_cast<int>(e->AsInt());
            }
        }
        if (const Value* d = json.Find("dressStyle")) {
            Scope s(r, "dressStyle");
            if (!d->IsString() || !IsDressStyle(d->AsString())) {
                r.Error("expected one of casual, jersey, home, school");
            } else {
                story.dressStyle = d->AsString();
            }
        }
        if (const Value* w = json.Find("wardrobe")) {
            Scope s(r, "wardrobe");
            if (!w->IsBool()) {
                r.Error("expected true or false");
            } else {
                story.wardrobe = w->AsBool();
            }
        }
    }

    void ReadVariables(const Value* vars) {
        if (vars) {
            Scope s(r, "variables");
            if (!vars->IsObject()) {
                r.Error("expected an object of variable names and initial values");
            } else {
                for (const auto& [name, v] : vars->GetMembers()) {
                    Scope n(r, name);
                    if (!IsIdentifier(name)) {
                        r.Error("a variable name is letters, digits and _ (not and/or), found \"" +
                                name + "\"");
                    } else if (v.IsString() ||
                               (v.IsInt() && v.AsInt() >= INT32_MIN && v.AsInt() <= INT32_MAX)) {
                        story.variables.emplace(name, v);
                    } else {
                        r.Error("a variable starts as an integer or a text, found " +
                                std::string(KindWord(v)));
                    }
                }
            }
        }
        // The language variable is always there: the scene sets it from the player's choice.
        auto lang = story.variables.find("Lang");
        // A story may declare "Lang" itself to start with another text; it gets "id" only when it
        // does not. So conditions can name "Lang" in every story.
        if (lang == story.variables.end()) {
            story.variables.emplace("Lang", Value("id"));
        } else if (!lang->second.IsString()) {
            Scope s(r, "variables");
            Scope n(r, "Lang");
            r.Error("\"Lang\" is the language, a text");
        }
    }

    void ReadStart(const Value* start) {
        // Opened before the test, so that a missing "start" is reported at "/start" too.
        Scope s(r, "start");
        if (!start || !start->IsString()) {
            r.Error("expected the name of the block the story starts at");
            return;
        }
        // story.start is set only to a name that is in blockIndex.
        if (CheckBlock(start->AsString())) {
            story.start = start->AsString();
        }
    }

    // Valid only once all block names are in blockIndex; called earlier, it would refuse targets
    // that come later in the file.
    bool CheckBlock(const std::string& name) {
        if (!story.blockIndex.contains(name)) {
            return r.Error("no block \"" + name + "\"");
        }
        return true;
    }

    // Commands hold string_views, not strings. They have to point into the story's own texts: the
    // JSON is a local of ParseFile and gone when that returns.
    std::string_view Intern(std::string_view text) { return story.texts.Intern(text); }

    // Reads the name of a block and checks that it exists. When the field is missing and not
    // required, the result is true and `out` stays as it was, which is how an `if` without an else
    // keeps an empty elseTarget.
    bool ReadBlockField(const Value& c, const char* key, std::string_view& out,
                        bool required = true) {
        const Value* v = c.Find(key);
        if (!v) {
            // The `||` stops before r.Error for an optional field, so no finding is made for it.
            return !required || r.Error(std::string("needs \"") + key + "\", a block name");
        }
        Scope s(r, key);
        if (!v->IsString()) {
            return r.Error("expected a block name");
        }
        out = Intern(v->AsString());
        return CheckBlock(v->AsString());
    }

    // A plain string is the Indonesian form alone and leaves hasEnglish false. The object form
    // needs "id"; "en" and the line id "key" may be missing.
    bool ReadText(const Value& v, StoryText& out) {
        if (v.IsString()) {
            out.id = Intern(v.AsString());
            return true;
        }
        if (!v.IsObject()) {
            return r.Error("expected a text: \"...\" or {\"id\": \"...\", \"en\": \"...\"}");
        }
        bool ok = true;
        // Errors set `ok` and let the loop go on, so each wrong member gets its own finding at its
        // own pointer.
        for (const auto& [key, form] : v.GetMembers()) {
            Scope s(r, key);
            if (key != "id" && key != "en" && key != "key") {
                ok = r.Error("unknown field \"" + key +
                             "\" (a text has \"id\", \"en\" and its line id \"key\")");
            } else if (!form.IsString()) {
                ok = r.Error("expected a text");
            } else if (key == "key") {
                if (!IsLineId(form.AsString())) {
                    ok = r.Error("a line id is 1 to 64 letters, digits, '-', '_' or '.', not \"" +
                                 form.AsString() + "\"");
                }
                out.key = Intern(form.AsString());
            } else if (key == "id") {
                out.id = Intern(form.AsString());
            } else {
                out.en = Intern(form.AsString());
                // Set even when the form is an empty string: "en" given but blank is told apart
                // from no "en" at all, and the lint reports the two differently.
                out.hasEnglish = true;
            }
        }
        if (!v.Find("id")) {
            ok = r.Error("a text needs its Indonesian form \"id\"");
        }
        return ok;
    }

    // Accepts only declared variables, and `out` is set only on success. Declared may be called
    // with the name after that, and not before.
    bool ReadVariableName(const Value& c, const char* key, std::string_view& out) {
        const Value* v = c.Find(key);
        Scope s(r, key);
        if (!v || !v->IsString()) {
            return r.Error(std::string("expected a variable name in \"") + key + "\"");
        }
        if (!story.variables.contains(v->AsString())) {
            return r.Error("variable \"" + v->AsString() + "\" is not declared");
        }
        out = Intern(v->AsString());
        return true;
    }

    bool ReadSprite(const Value& v, std::string_view& out) {
        if (!v.IsString() || v.AsString().empty()) {
            return r.Error("expected a sprite name");
        }
        // An empty name is sorted out above, so the environment is not asked for it.
        if (!env.SpriteExists(v.AsString())) {
            return r.Error("no sprite \"" + v.AsString() + "\"");
        }
        out = Intern(v.AsString());
        return true;
    }

    bool ReadSlot(const Value* v, std::string_view& out) {
        // Reported at the command itself, because there is no field to point at.
        if (!v) {
            return r.Error("needs \"slot\": background, left, center or right");
        }
        Scope s(r, "slot");
        if (!v->IsString() || !IsStorySlot(v->AsString())) {
            return r.Error("expected a slot: background, left, center or right");
        }
        out = Intern(v->AsString());
        return true;
    }

    // Names each field of `c` that is not in `allowed`. Callers keep the result and read on, so a
    // stray field does not hide mistakes in the others.
    bool AllowOnly(const Value& c, std::initializer_list<std::string_view> allowed,
                   std::string_view command) {
        bool ok = true;
        for (const auto& [key, v] : c.GetMembers()) {
            if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
                Scope s(r, key);
                ok = r.Error("unknown field \"" + key + "\" for " + std::string(command));
            }
        }
        return ok;
    }

    // The variable must be declared: the result of find is used without comparing it with end().
    const Value& Declared(std::string_view variable) const {
        return story.variables.find(variable)->second; // checked by ReadVariableName
    }

    // There are just two kinds to tell apart, text and integer. The size of an integer is not
    // looked at here.
    bool TypeMatches(std::string_view variable, const Value& value) {
        const Value& declared = Declared(variable);
        if (declared.IsString() ? value.IsString() : value.IsInt()) {
            return true;
        }
        return r.Error("variable \"" + std::string(variable) + "\" holds " + KindWord(declared) +
                       ", not " + KindWord(value));
    }

    // Finds the one command key in the object and hands the fields to that command's branch. When
    // it returns false an error has been reported, and `out` may be unset or half filled, so the
    // caller drops it.
    bool ReadCommand(const Value& c, Command& out) {
        if (!c.IsObject()) {
            return r.Error("a command is an object such as {\"say\": \"...\"}");
        }
        // One look at each field; two commands in one object are named in the order of
        // commandKeys.
        std::size_t first = commandKeys.size();
        std::size_t second = commandKeys.size();
        const Value* found = nullptr;
        // `first` and `second` end up as the two lowest positions found; 12, the number of keys,
        // means none. In an object with "load" and then "say", load sets first to 9; say, at 0,
        // moves the 9 to second and takes first. The message names "say" before "load", whatever
        // their order in the file.
        for (const auto& [key, v] : c.GetMembers()) {
            const auto at = std::find(commandKeys.begin(), commandKeys.end(), key);
            if (at == commandKeys.end()) {
                continue;
            }
            const auto k = static_cast<std::size_t>(at - commandKeys.begin());
            if (k < first) {
                second = first;
                first = k;
                found = &v;
            } else if (k < second) {
                second = k;
            }
        }
        if (second != commandKeys.size()) {
            return r.Error("one command per object: found both \"" +
                           std::string(commandKeys[first]) + "\" and \"" +
                           std::string(commandKeys[second]) + "\"");
        }
        if (!found) {
            // With no command key at all, the first field is taken for the misspelt one and named.
            const std::string some = c.GetMembers().empty() ? "" : c.GetMembers().front().first;
            return r.Error(some.empty() ? "an empty command" : "unknown command \"" + some + "\"");
        }
        const std::string_view name = commandKeys[first];
        const Value& arg = *found;
        if (name == "say") {
            op::Say say;
            bool ok = AllowOnly(c, {"say", "who", "picture", "slot"}, "say");
            {
                Scope s(r, "say");
                // The read stands before `&& ok`, so it runs and reports even if something failed
                // earlier. The same order is kept through the other branches.
                ok = ReadText(arg, say.text) && ok;
            }
            if (const Value* who = c.Find("who")) {
                Scope s(r, "who");
                if (!who->IsString()) {
                    ok = r.Error("expected the speaker's name");
                } else {
                    say.who = Intern(who->AsString());
                }
            }
            if (const Value* picture = c.Find("picture")) {
                {
                    Scope s(r, "picture");
                    ok = ReadSprite(*picture, say.picture) && ok;
                }
                // A picture needs a slot to stand in, and a slot alone is refused below.
                ok = ReadSlot(c.Find("slot"), say.slot) && ok;
            } else if (c.Find("slot")) {
                Scope s(r, "slot");
                ok = r.Error("\"slot\" goes with \"picture\"");
            }
            out = Command(std::move(say));
            return ok;
        }
        if (name == "menu") {
            op::Menu menu;
            bool ok = AllowOnly(c, {"menu"}, "menu");
            Scope s(r, "menu");
            // Ends the command at once, since there are no choices worth reading: one choice is no
            // choice.
            if (!arg.IsArray() || arg.Items().size() < 2) {
                return r.Error("a menu is an array of two or more choices");
            }
            menu.choices.reserve(arg.Items().size());
            for (std::size_t i = 0; i < arg.Items().size(); ++i) {
                Scope ci(r, i);
                const Value& choice = arg.Items()[i];
                if (!choice.IsObject()) {
                    ok = r.Error("a choice is {\"text\": ..., \"goto\": \"Block\"}");
                    continue;
                }
                // Holds only until the next emplace_back; the reserve above also keeps the vector
                // from moving its elements while it is filled.
                Choice& parsed = menu.choices.emplace_back();
                ok = AllowOnly(choice, {"text", "goto", "if"}, "a choice") && ok;
                if (const Value* text = choice.Find("text")) {
                    Scope t(r, "text");
                    ok = ReadText(*text, parsed.text) && ok;
                } else {
                    ok = r.Error("a choice needs \"text\"");
                }
                ok = ReadBlockField(choice, "goto", parsed.target) && ok;
                if (const Value* cond = choice.Find("if")) {
                    Scope t(r, "if");
                    // Set before the condition is parsed. A choice with no "if" keeps an unused
                    // Condition, and this flag is what tells the two apart.
                    parsed.hasCondition = true;
                    ok = ReadCondition(*cond, parsed.condition) && ok;
                }
            }
            out = Command(std::move(menu));
            return ok;
        }
        if (name == "jump") {
            op::Jump jump;
            // A single `&` on purpose of its effect: both sides run, so a stray field and a wrong
            // target are reported together, where `&&` would stop at the first.
            const bool ok = AllowOnly(c, {"jump"}, "jump") & ReadBlockField(c, "jump", jump.target);
            out = Command(jump);
            return ok;
        }
        if (name == "if") {
            op::If branch;
            bool ok = AllowOnly(c, {"if", "then", "else"}, "if");
            {
                Scope s(r, "if");
                auto condition = std::make_unique<Condition>();
                ok = ReadCondition(arg, *condition) && ok;
                // Handed over even when parsing failed, so the pointer in the branch is never
                // null.
                branch.condition = std::move(condition);
            }
            ok = ReadBlockField(c, "then", branch.target) && ok;
            // The false makes "else" optional; a name that is given must still be a block.
            ok = ReadBlockField(c, "else", branch.elseTarget, false) && ok;
            out = Command(std::move(branch));
            return ok;
        }
        if (name == "set") {
            return ReadSet(c, out);
        }
        if (name == "pref") {
            return ReadPref(c, arg, out);
        }
        if (name == "call") {
            return ReadCall(c, arg, out);
        }
        if (name == "show") {
            op::Show show;
            bool ok = AllowOnly(c, {"show", "slot", "dress"}, "show");
            {
                Scope s(r, "show");
                ok = ReadSprite(arg, show.picture) && ok;
            }
            ok = ReadSlot(c.Find("slot"), show.slot) && ok;
            if (const Value* dress = c.Find("dress")) {
                Scope s(r, "dress");
                if (!dress->IsString() || !IsDressStyle(dress->AsString())) {
                    ok = r.Error("expected one of casual, jersey, home, school");
                } else if (show.picture.rfind("player/", 0) != 0) {
                    ok = r.Error("\"dress\" goes with the player character (player/EXPR)");
                } else {
                    show.dress = Intern(dress->AsString());
                }
            }
            out = Command(show);
            return ok;
        }
        if (name == "hide") {
            op::Hide hide;
            const bool ok = AllowOnly(c, {"hide"}, "hide") & ReadSlot(&arg, hide.slot);
            out = Command(hide);
            return ok;
        }
        if (name == "load") {
            bool ok = AllowOnly(c, {"load"}, "load");
            Scope s(r, "load");
            if (!arg.IsString()) {
                return r.Error("expected a scene name");
            }
            // Only scenes the environment knows can be loaded, so a wrong name shows up when the
            // story is parsed and not when the player gets there.
            if (!env.SceneExists(arg.AsString())) {
                return r.Error("scene \"" + arg.AsString() + "\" is not in the build list");
            }
            out = Command(op::Load{Intern(arg.AsString())});
            return ok;
        }
        if (name == "wait") {
            bool ok = AllowOnly(c, {"wait"}, "wait");
            Scope s(r, "wait");
            // 0 and 3600 are both allowed, fractions too. Infinity and NaN are sorted out by
            // isfinite; a NaN would slip through the two comparisons, which are false for it.
            if (!arg.IsNumber() || !std::isfinite(arg.AsDouble()) || arg.AsDouble() < 0 ||
                arg.AsDouble() > 3600) {
                return r.Error("expected seconds of game time, from 0 to 3600");
            }
            out = Command(op::Wait{arg.AsDouble()});
            return ok;
        }
        // No comparison is needed: "end" is the one key left. {"end": false} is an error and does
        // not mean that the story goes on.
        out = Command(op::End{});
        bool ok = AllowOnly(c, {"end"}, "end");
        if (!arg.IsBool() || !arg.AsBool()) {
            Scope s(r, "end");
            return r.Error("expected {\"end\": true}");
        }
        return ok;
    }

    // Passes the declared variables along, so they must have been read by now. The parser's reason
    // is put behind the text of the condition.
    bool ReadCondition(const Value& v, Condition& out) {
        if (!v.IsString()) {
            return r.Error("expected a condition such as \"paid == 1\"");
        }
        std::string why;
        if (!ParseCondition(v.AsString(), story.variables, out, why)) {
            return r.Error("malformed condition \"" + v.AsString() + "\": " + why);
        }
        return true;
    }

    // The operands are read by a function of their own, so that it can return at any error while
    // the command is still built in one place. ReadPref and ReadCall do the same.
    bool ReadSet(const Value& c, Command& out) {
        op::Set set;
        const bool ok = ReadSetOperands(c, set);
        out = Command(std::move(set));
        return ok;
    }

    bool ReadSetOperands(const Value& c, op::Set& out) {
        bool ok = AllowOnly(c, {"set", "value", "add", "from"}, "set");
        // Everything below looks up the variable's declaration, so an unknown name ends the
        // reading here.
        if (!ReadVariableName(c, "set", out.variable)) {
            return false;
        }
        const Value* value = c.Find("value");
        const Value* add = c.Find("add");
        const Value* from = c.Find("from");
        // Equal when both are given or both are missing; exactly one of them has to be there.
        if (!value == !add) {
            return r.Error("set needs either \"value\" or \"add\"");
        }
        if (value) {
            Scope s(r, "value");
            if (from) {
                return r.Error("\"from\" goes with \"add\"");
            }
            out.value = *value;
            out.hasValue = true;
            if (!TypeMatches(out.variable, *value)) {
                return false;
            }
            // Integer variables hold 32 bits, as their declarations and "add" do.
            if (value->IsInt() && (value->AsInt() < INT32_MIN || value->AsInt() > INT32_MAX)) {
                return r.Error("integer " + std::to_string(value->AsInt()) +
                               " is out of range (a variable holds a 32-bit integer)");
            }
            return ok;
        }
        {
            Scope s(r, "add");
            if (!add->IsInt() || add->AsInt() < INT32_MIN || add->AsInt() > INT32_MAX) {
                return r.Error("expected an integer to add (negative to subtract)");
            }
            out.add = add->AsInt();
            // A variable that holds a text can't be counted up.
            if (!Declared(out.variable).IsInt()) {
                return r.Error("variable \"" + std::string(out.variable) +
                               "\" holds a text; add needs an integer");
            }
        }
        // Without "from" the sum starts from the variable itself: {"set": "n", "add": 1} counts n
        // up, and {"set": "n", "from": "m", "add": -1} gives n one less than m.
        out.from = out.variable;
        if (from) {
            if (!ReadVariableName(c, "from", out.from)) {
                return false;
            }
            if (!Declared(out.from).IsInt()) {
                Scope s(r, "from");
                return r.Error("variable \"" + std::string(out.from) +
                               "\" holds a text; add needs an integer");
            }
        }
        return ok;
    }

    bool ReadPrefKey(const Value& c, std::string_view& out) {
        const Value* key = c.Find("key");
        Scope s(r, "key");
        if (!key || !key->IsString() || key->AsString().empty()) {
            // An empty key is refused like a missing one.
            return r.Error("expected the saved key's name");
        }
        out = Intern(key->AsString());
        return true;
    }

    bool ReadPref(const Value& c, const Value& arg, Command& out) {
        // The text of "pref" picks the direction: "set" stores under the key, "get" reads from it
        // into a variable. Anything else, another kind of value included, is an error.
        const bool isSet = arg.IsString() && arg.AsString() == "set";
        if (!isSet && !(arg.IsString() && arg.AsString() == "get")) {
            Scope s(r, "pref");
            return r.Error("expected \"set\" or \"get\"");
        }
        if (isSet) {
            op::PrefSet set;
            const bool ok = ReadPrefSet(c, set);
            out = Command(std::move(set));
            return ok;
        }
        op::PrefGet get;
        const bool ok = ReadPrefGet(c, get);
        out = Command(std::move(get));
        return ok;
    }

    bool ReadPrefSet(const Value& c, op::PrefSet& out) {
        const bool ok = AllowOnly(c, {"pref", "key", "value", "var"}, "pref set");
        if (!ReadPrefKey(c, out.key)) {
            return false;
        }
        const Value* value = c.Find("value");
        // As with set, exactly one of the two: a fixed value, or the variable whose value is to be
        // stored.
        if (!value == !c.Find("var")) {
            return r.Error("pref set needs either \"value\" or \"var\"");
        }
        if (value) {
            Scope s(r, "value");
            // The kinds and range are those a variable can start with, so true, null and decimals
            // are refused.
            if (!value->IsString() &&
                !(value->IsInt() && value->AsInt() >= INT32_MIN && value->AsInt() <= INT32_MAX)) {
                return r.Error("expected an integer or a text to store");
            }
            out.value = *value;
            out.hasValue = true;
            return ok;
        }
        // hasValue stays false on this way; the lint goes by that to see that a variable is being
        // read.
        return ReadVariableName(c, "var", out.variable) && ok;
    }

    bool ReadPrefGet(const Value& c, op::PrefGet& out) {
        bool ok = AllowOnly(c, {"pref", "key", "var", "default"}, "pref get");
        if (!ReadPrefKey(c, out.key)) {
            return false;
        }
        if (!ReadVariableName(c, "var", out.variable)) {
            return false;
        }
        // Must be of the variable's kind, as it goes into that variable. hasDefault tells a
        // default that was given from none.
        if (const Value* def = c.Find("default")) {
            Scope s(r, "default");
            out.defaultValue = *def;
            out.hasDefault = true;
            ok = TypeMatches(out.variable, *def) && ok;
        }
        return ok;
    }

    bool ReadCall(const Value& c, const Value& arg, Command& out) {
        op::Call call;
        const bool ok = ReadCallOperands(c, arg, call);
        out = Command(std::move(call));
        return ok;
    }

    bool ReadCallOperands(const Value& c, const Value& arg, op::Call& out) {
        bool ok = AllowOnly(c, {"call", "args", "result"}, "call");
        // The plain values in the order of the arguments, for choosing the method and for its dry
        // run. It has to stay as long as out.arguments, because ReadCallee uses one index for
        // both.
        std::vector<Value> checked;
        if (const Value* args = c.Find("args")) {
            Scope s(r, "args");
            if (!args->IsArray()) {
                return r.Error("expected an array of arguments");
            }
            out.arguments.reserve(args->Items().size());
            for (std::size_t i = 0; i < args->Items().size(); ++i) {
                Scope a(r, i);
                CallArgument argument;
                const Value& given = args->Items()[i];
                // An object is read as a text in two languages; all else is passed on as it
                // stands.
                if (given.IsObject()) {
                    argument.isText = true;
                    if (!ReadText(given, argument.text)) {
                        return false;
                    }
                    // The dry run sees the Indonesian form as an ordinary string.
                    argument.value = Value(std::string(argument.text.id));
                } else {
                    argument.value = given;
                }
                checked.push_back(argument.value);
                out.arguments.push_back(std::move(argument));
            }
        }
        // A wrong result name does not stop the reading, so mistakes in the call itself are still
        // found. out.result then stays empty and CheckResult is skipped.
        if (c.Find("result") && !ReadVariableName(c, "result", out.result)) {
            ok = false;
        }
        // Has to succeed before CheckResult, which uses the method it found.
        if (!ReadCallee(arg, checked, out)) {
            return false;
        }
        if (!out.result.empty()) {
            Scope s(r, "result");
            ok = CheckResult(out) && ok;
        }
        return ok;
    }

    // What a call's result goes into must be able to hold it, as the runner will store it:
    // true/false as 1/0, an integer into an integer variable, a text into a text one.
    bool CheckResult(const op::Call& call) {
        using Kind = Value::Kind;
        const std::string callName(call.callName);
        const std::string result(call.result);
        const Kind answers = call.method->resultKind;
        // A method without a return value can't fill a variable.
        if (answers == Kind::Null) {
            return r.Error(callName + " answers nothing to put in \"" + result + "\"");
        }
        const Value& declared = Declared(call.result);
        // A text variable takes only a text, an integer variable an integer or true/false. A
        // method that answers a number with decimals fits neither.
        if (declared.IsString() ? answers == Kind::String
                                : (answers == Kind::Int || answers == Kind::Bool)) {
            return true;
        }
        const char* what = answers == Kind::String   ? "a text"
                           : answers == Kind::Double ? "a number with decimals"
                           : answers == Kind::Bool   ? "true or false"
                                                     : "an integer";
        return r.Error(callName + " answers " + what + "; variable \"" + result + "\" holds " +
                       KindWord(declared));
    }

    // The "call" itself: the type, the method, and the arguments' dry run.
    bool ReadCallee(const Value& arg, const std::vector<Value>& checked, op::Call& out) {
        Scope s(r, "call");
        if (!arg.IsString() || arg.AsString().find('.') == std::string::npos) {
            return r.Error("expected \"Type.Method\"");
        }
        const std::string& callName = arg.AsString();
        out.callName = Intern(callName);
        // Split at the first dot: "Wallet.Pay" gives type "Wallet" and method "Pay". With a second
        // dot, the rest belongs to the method name and will hardly match one.
        const std::string typeName = callName.substr(0, callName.find('.'));
        const std::string methodName = callName.substr(callName.find('.') + 1);
        out.type = env.FindType(typeName);
        if (!out.type) {
            return r.Error("unknown type \"" + typeName + "\"");
        }
        // Chosen by name and number of arguments. When that fails, the name is looked up alone, to
        // tell a wrong number of arguments from an unknown method.
        out.method = out.type->FindMethod(methodName, checked.size());
        if (!out.method) {
            if (out.type->HasMethodNamed(methodName)) {
                return r.Error(callName + " takes no " + std::to_string(checked.size()) +
                               " argument(s)");
            }
            return r.Error(typeName + " has no bindable method \"" + methodName + "\"");
        }
        // The dry run converts each argument as the call will (enum names, integer ranges).
        engine::LoadContext dryRun;
        if (!out.method->Check(checked, dryRun)) {
            const std::string& at = dryRun.failurePointer; // "/args/N"
            // Takes the number behind the last slash: "/args/1" gives 1, named as argument 2. This
            // relies on every failure of the dry run leaving a pointer that ends in an index,
            // since stoul throws on anything else.
            const std::size_t index = std::stoul(at.substr(at.rfind('/') + 1));
            return r.Error("argument " + std::to_string(index + 1) + " of " + callName + ": " +
                           dryRun.reason);
        }
        // The dry run saw a two-language text as a plain string and may have accepted it for
        // another type that is written as one, such as an enum name. Only a parameter of type
        // "text" may take such an argument.
        for (std::size_t i = 0; i < out.arguments.size(); ++i) {
            const std::string want = out.method->argumentTypes[i]->TypeName();
            if (out.arguments[i].isText && want != "text") {
                return r.Error("argument " + std::to_string(i + 1) + " of " + callName +
                               " must be " + want + ", found a text");
            }
        }
        return true;
    }

    Story& story;
    const StoryEnvironment& env;
    Reader& r;
};

} // namespace

// Returns null when this story had an error, and the reasons are then in `findings`, behind
// whatever was there before.
std::shared_ptr<Story> StoryParser::Parse(const Value& json, const std::string& name,
                                          const std::string& file, const StoryEnvironment& env,
                                          std::vector<Finding>& findings) {
    auto story = std::make_shared<Story>();
    story->name = name;
    story->file = file;
    // Refers to the story's own copy of the file name, so story->file has to be set first.
    Reader reader(story->file, findings);
    StoryReader(*story, env, reader).Read(json);
    // Comes after the last Intern of the parse; no text may be added to the story from here on.
    story->texts.Seal();
    return reader.Errors() == 0 ? story : nullptr;
}

// `path` is only used to open the file; `display` is what messages show and what the story keeps
// as its file.
std::shared_ptr<Story> StoryParser::ParseFile(const std::string& path, const std::string& name,
                                              const std::string& display,
                                              const StoryEnvironment& env,
                                              std::vector<Finding>& findings) {
    Value json;
    std::string error;
    if (!engine::ContentLoader::ParseJsonFile(path, display, json, error)) {
        // Added as it is, without a pointer: the file could not be read as JSON, so there is no
        // place inside it to name.
        findings.push_back(Finding{Finding::Level::Error, error});
        return nullptr;
    }
    return Parse(json, name, display, env, findings);
}

} // namespace services::story
