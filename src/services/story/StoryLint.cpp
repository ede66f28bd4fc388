/*
 * Goes through a parsed story for mistakes the parser lets pass and appends what it finds to the
 * caller's list. StoryLint::Check builds a Checker for one story and runs it once: the header,
 * then the commands of each block, then the checks that need the whole story. The pass over the
 * commands collects the names of variables read and written, so the check of variables has to
 * follow it. StoryFlow tells what variables may hold before a command; the free functions say
 * where a command leads and whether it closes its block, for the reachability walk and the checks
 * alike.
 */
#include "services/story/StoryLint.h"

#include "services/story/StoryCast.h"
#include "services/story/StoryFlow.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>

namespace services::story {
namespace {

// Puts the story's file and the JSON pointer in front of every reason, so a check only says where
// and why. It holds references and appends to the caller's vector; findings already there stay.
class Findings {
public:
    Findings(const Story& story, std::vector<Finding>& out) : story(story), out(out) {}
    void Warn(const std::string& pointer, const std::string& why) {
        out.push_back(Finding{Finding::Level::Warning, story.file + ": " + pointer + ": " + why});
    }
    void Error(const std::string& pointer, const std::string& why) {
        out.push_back(Finding{Finding::Level::Error, story.file + ": " + pointer + ": " + why});
    }

private:
    const Story& story;
    std::vector<Finding>& out;
};

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Blocks a checkpoint can send the story to: values written to the keys a story resumes from.
bool IsResumeKey(std::string_view key) {
    // The second kind of key carries the episode index behind the prefix. Whatever follows the
    // prefix is accepted here, so that CheckCheckpoint gets to see a wrong index and can report
    // it.
    return key == "CurrBlockName" || key.starts_with("SkipIntroBlock");
}

// Calls `visit` with each block name the command can send the story to. The names are not looked
// up, so a visitor must cope with one that is no block, and the same name may come twice, as when
// two choices share a target.
template <class Visit> void ForEachTarget(const Command& command, Visit&& visit) {
    switch (command.Kind()) {
    case CommandKind::Jump:
        visit(command.Get<op::Jump>().target);
        break;
    case CommandKind::If: {
        const auto& c = command.Get<op::If>();
        visit(c.target);
        // Without an else the story goes on with the next command, which is no target.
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
        // A checkpoint counts as a way into its block, so a block that is only resumed at is not
        // called unreachable. When the value comes from a variable the name is not known here and
        // nothing is visited.
        if (c.hasValue && c.value.IsString() && IsResumeKey(c.key)) {
            visit(std::string_view(c.value.AsString()));
        }
        break;
    }
    default:
        break;
    }
}

// True when no command after this one can run. An `if` closes the block only with an else: without
// one, a false condition falls through to the next command.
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

bool Loads(const Command& c, std::string_view scene) {
    const auto* load = c.Find<op::Load>();
    return load && load->scene == scene;
}

// An empty text is blank too, since all_of holds for an empty range. The lambda takes unsigned
// char because isspace is undefined for the negative values a plain char of a UTF-8 text can have.
bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return std::isspace(c) != 0; });
}

// Two words of two letters or more, names of the cast aside: "Rini!", "...Bima? Sari?" or "Hmm"
// may well read the same in both languages.
bool HasWords(std::string_view text, const StoryCast* cast) {
    int words = 0;
    std::string word;
    // The added space closes the last word, which would otherwise not be counted. Bytes from 0x80
    // on belong to UTF-8 letters and must not split a word.
    for (unsigned char c : std::string(text) + " ") {
        if (std::isalpha(c) || c >= 0x80) {
            word += static_cast<char>(c);
            continue;
        }
        // Adds 1 or 0. With Bima in the cast, "Halo Bima" counts 1 and gives false, while "Apa
        // kabar" counts 2 and gives true. Without a cast no name is set aside.
        words += word.size() >= 2 && !(cast && cast->Find(word));
        word.clear();
    }
    return words >= 2;
}

// Finds the number only where it stands alone: 50 is in "50 koin" but not in "150 koin" or "500".
// The digits must follow each other without a separator, so 1000 is not found in "1.000".
bool ContainsNumber(std::string_view text, int number) {
    const std::string digits = std::to_string(number);
    // The search goes on one character after the last hit, not behind it, so that overlapping hits
    // are tried. For 5 in "55 5" the hits at 0 and 1 each touch a digit and the one at 3 counts.
    for (std::size_t at = text.find(digits); at != std::string_view::npos;
         at = text.find(digits, at + 1)) {
        const bool before = at > 0 && std::isdigit(static_cast<unsigned char>(text[at - 1]));
        const std::size_t end = at + digits.size();
        const bool after = end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]));
        if (!before && !after) {
            return true;
        }
    }
    return false;
}

class Checker {
public:
    // Keeps references to the story, the context and the findings, so all three must outlive the
    // checker. StoryLint::Check creates and runs it in one expression, which also covers a context
    // passed as a temporary.
    Checker(const Story& story, const StoryCheckContext& context, std::vector<Finding>& out)
        : story(story), context(context), out(story, out), flow(story) {}

    void Run() {
        // Indexed like story.blocks. Unreached blocks still go through the checks below, so the
        // variables they read and write count as well.
        const std::vector<bool> reached = StoryLint::Reachable(story);
        CheckHeader();
        for (std::size_t b = 0; b < story.blocks.size(); ++b) {
            const Block& block = story.blocks[b];
            if (!reached[b]) {
                out.Warn(block.pointer, "block " + Quoted(block.name) + " is never reached from " +
                                            Quoted(story.start));
            }
            // The test for an empty block comes first because back() on an empty vector is
            // undefined.
            if (block.commands.empty() || !EndsTheBlock(block.commands.back())) {
                out.Warn(block.pointer, "block " + Quoted(block.name) +
                                            " ends without end, load or jump: the player is "
                                            "stuck there");
            }
            for (std::size_t i = 0; i < block.commands.size(); ++i) {
                CheckCommand(b, i, block.PointerOf(i));
            }
        }
        // Needs `read` and `written` complete. Run before the loop above, it would find both empty
        // and report every declared variable but Lang as unused.
        CheckVariables();
        CheckSilentCycles();
        CheckEndingsExist();
    }

private:
    void CheckHeader() {
        // Without an episode from the scene name there is nothing to compare with.
        if (context.episodeOfName && story.episode != *context.episodeOfName) {
            out.Error("/episode", "is " + std::to_string(story.episode) + ", the scene name " +
                                      Quoted(story.name) + " gives " +
                                      std::to_string(*context.episodeOfName));
        }
    }

    // `fit` is null for text arguments of a call, which are not measured here; for lines and
    // choices it points at the context's function, which may itself be empty. Both cases skip the
    // measuring.
    void CheckText(const StoryText& text, const std::string& pointer,
                   const std::function<std::string(const std::string&)>* fit) {
        if (IsBlank(text.id)) {
            out.Error(pointer, "the Indonesian form is empty: the panel shows nothing");
        }
        if (!text.hasEnglish) {
            // Same text in both languages is reported only when it holds enough words to need a
            // translation, so a line that is just a name or an exclamation passes.
            out.Warn(pointer, Quoted(text.id) + " has no English form (\"en\")");
        } else if (IsBlank(text.en)) {
            out.Error(pointer + "/en",
                      "the English form is empty: English players see a blank panel");
        } else if (text.en == text.id && HasWords(text.id, context.cast)) {
            out.Warn(pointer + "/en", "the English form copies the Indonesian " + Quoted(text.id));
        }
        if (fit && *fit) {
            const std::string idWhy = (*fit)(std::string(text.id));
            if (!idWhy.empty()) {
                // Only the object form of a text has a member "id" to point at; a text given as a
                // plain string is named by its own pointer.
                out.Warn(pointer + (text.hasEnglish ? "/id" : ""), idWhy);
            }
            // An English form equal to the Indonesian would give the same reason a second time.
            if (text.hasEnglish && text.en != text.id) {
                const std::string enWhy = (*fit)(std::string(text.en));
                if (!enWhy.empty()) {
                    out.Warn(pointer + "/en", enWhy);
                }
            }
        }
    }

    // Adds the variables of a condition to `read`; CheckVariables later takes them as used.
    void Read(const Condition& condition) {
        std::vector<std::string> vars;
        condition.CollectVariables(vars);
        read.insert(vars.begin(), vars.end());
    }

    // Besides checking the command, notes which variables it reads and writes. A command kind that
    // touches variables has to do that here, or CheckVariables reports false findings for it.
    void CheckCommand(std::size_t b, std::size_t i, const std::string& pointer) {
        const Command& command = story.blocks[b].commands[i];
        switch (command.Kind()) {
        case CommandKind::Say: {
            const auto& c = command.Get<op::Say>();
            CheckText(c.text, pointer + "/say", &context.sayFit);
            CheckSpeaker(c, pointer);
            break;
        }
        case CommandKind::Menu:
            CheckMenu(b, i, pointer);
            break;
        case CommandKind::If: {
            const auto& c = command.Get<op::If>();
            Read(*c.condition);
            const auto state = flow.Before(b, i);
            // Judged only when StoryFlow has a state for this place. The variables of the
            // condition were noted above either way, so a branch that can't be taken still counts
            // as reading them.
            if (state && !StoryFlow::CanBeTrue(*c.condition, *state)) {
                out.Warn(pointer + "/if",
                         "the condition is never true here: the story never goes to " +
                             Quoted(c.target));
            }
            break;
        }
        case CommandKind::Set: {
            const auto& c = command.Get<op::Set>();
            written.emplace(c.variable);
            // Only the "add" form reads a variable, and only when it starts from another one. `n =
            // m + 1` reads m; `n = n + 1` reads nothing, so a counter no one looks at is still
            // reported.
            if (!c.hasValue && c.from != c.variable) {
                read.emplace(c.from); // counting up a variable is no read of it
            }
            break;
        }
        case CommandKind::PrefSet: {
            const auto& c = command.Get<op::PrefSet>();
            // Saving a variable under a key uses its value, so that counts as a read.
            if (!c.hasValue) {
                read.emplace(c.variable);
            }
            CheckCheckpoint(c, pointer);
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
            for (std::size_t a = 0; a < c.arguments.size(); ++a) {
                if (c.arguments[a].isText) {
                    CheckText(c.arguments[a].text, pointer + "/args/" + std::to_string(a), nullptr);
                }
            }
            break;
        }
        case CommandKind::Load:
            CheckLevel(b, i, pointer);
            break;
        default:
            break;
        }
    }

    void CheckMenu(std::size_t b, std::size_t i, const std::string& pointer) {
        const auto& c = story.blocks[b].commands[i].Get<op::Menu>();
        const auto state = flow.Before(b, i);
        bool canEnable = false;
        for (std::size_t k = 0; k < c.choices.size(); ++k) {
            const Choice& choice = c.choices[k];
            const std::string at = pointer + "/menu/" + std::to_string(k);
            CheckText(choice.text, at + "/text", &context.choiceFit);
            Read(choice.condition);
            // A choice counts as possible unless its condition is proved false: no condition, or
            // no known state, leaves it possible. One such choice is enough for the menu not to be
            // called a dead end.
            const bool possible =
                !choice.hasCondition || !state || StoryFlow::CanBeTrue(choice.condition, *state);
            canEnable = canEnable || possible;
            if (!possible) {
                out.Warn(at + "/if", "the condition is never true here: the choice is never shown");
            }
            CheckPaidChoice(choice, at);
        }
        if (!canEnable) {
            out.Warn(pointer + "/menu",
                     "no choice of this menu can ever be enabled: the story stops here");
        }
        // Compares each choice with those before it and stops at the first match. Three choices to
        // one place give two warnings, "1 and 2" and "1 and 3". The message counts from 1, the
        // pointer from 0.
        for (std::size_t k = 0; k < c.choices.size(); ++k) {
            for (std::size_t j = 0; j < k; ++j) {
                const std::string_view place = Destination(c.choices[k].target);
                if (place == Destination(c.choices[j].target)) {
                    out.Warn(pointer + "/menu/" + std::to_string(k),
                             "choices " + std::to_string(j + 1) + " and " + std::to_string(k + 1) +
                                 " both lead to " + Quoted(place) +
                                 " with nothing different on the way");
                    break;
                }
            }
        }
    }

    // Where a choice's target really leads: past blocks that only jump on.
    std::string_view Destination(std::string_view target) const {
        // The bound ends the walk when blocks that only jump lead round in a circle. If A only
        // jumps to B and B has a line, both A and B give "B", so two choices with these targets
        // count as the same.
        for (int hops = 0; hops < 64; ++hops) {
            const Block* block = story.FindBlock(target);
            if (!block || block->commands.size() != 1 || !block->commands[0].Is<op::Jump>()) {
                break;
            }
            target = block->commands[0].Get<op::Jump>().target;
        }
        return target;
    }

    // Looks for the price in the choice's own target block, up to the first line or the command
    // that closes it. Calls that charge nothing are passed over, and the first one with a price
    // decides, so at most one call is judged for each choice.
    void CheckPaidChoice(const Choice& choice, const std::string& at) {
        if (!context.priceOf) {
            return;
        }
        const Block* block = story.FindBlock(choice.target);
        if (!block) {
            return;
        }
        const auto& commands = block->commands;
        for (std::size_t i = 0; i < commands.size(); ++i) {
            const Command& command = commands[i];
            if (command.Is<op::Say>() || EndsTheBlock(command)) {
                return; // a payment after a line is no longer the choice's price
            }
            const auto* call = command.Find<op::Call>();
            const std::optional<int> price = call ? context.priceOf(command) : std::nullopt;
            if (!price) {
                continue;
            }
            // The English text is held to the price only if there is one; a missing English form
            // is reported by CheckText.
            if (!ContainsNumber(choice.text.id, *price) ||
                (choice.text.hasEnglish && !ContainsNumber(choice.text.en, *price))) {
                out.Warn(at + "/text", "a paid choice (" + std::to_string(*price) +
                                           ") whose text does not show its price");
            }
            // Without a result variable the story can't tell a refused payment from a paid one, so
            // there is no way of refusal to follow.
            if (!call->result.empty() && RefusalOnlyLosesEpisode(*block, i, call->result)) {
                out.Warn(at, "a refused payment here leads only to a game over: offer a free way "
                             "on or back to the choice");
            }
            return;
        }
    }

    // From the call at `call` in `block`, with its result 0: can the story still end anywhere
    // but at "gameOver"?
    bool RefusalOnlyLosesEpisode(const Block& block, std::size_t call,
                                 std::string_view result) const {
        // The other variables keep their declared starting values; only the result is set to 0.
        // Those values decide as well when a condition names the result together with another
        // variable.
        Variables refused = story.variables;
        refused[std::string(result)] = engine::Value(0);
        std::vector<std::string_view> starts;
        for (std::size_t i = call + 1; i < block.commands.size(); ++i) {
            const Command& command = block.commands[i];
            if (const auto* c = command.Find<op::If>()) {
                std::vector<std::string> vars;
                c->condition->CollectVariables(vars);
                // Only a condition on the result is evaluated. With `paid` as result, "paid == 1"
                // is false, so the else target is the way to follow, or without an else the next
                // command. An `if` on other variables may go either way and adds its targets
                // through ForEachTarget.
                if (std::find(vars.begin(), vars.end(), result) != vars.end()) {
                    if (Evaluate(*c->condition, refused)) {
                        starts.push_back(c->target);
                        break;
                    }
                    if (!c->elseTarget.empty()) {
                        starts.push_back(c->elseTarget);
                        break;
                    }
                    continue;
                }
            }
            ForEachTarget(command, [&](std::string_view t) { starts.push_back(t); });
            if (const auto* load = command.Find<op::Load>()) {
                return load->scene == "gameOver";
            }
            if (EndsTheBlock(command)) {
                break;
            }
        }
        // `seen` ends the walk on blocks that lead back to each other. The names in it are views
        // into the story, which outlives the walk.
        std::set<std::string_view> seen;
        bool endsOtherwise = false;
        bool losesSomewhere = false;
        // A std::function, because the lambda calls itself through ForEachTarget.
        std::function<void(std::string_view)> visit = [&](std::string_view name) {
            if (!seen.insert(name).second) {
                return;
            }
            const Block* b = story.FindBlock(name);
            if (!b) {
                return;
            }
            // Conditions are not weighed on this part of the way: any ending a block could lead to
            // counts. A way back to the menu therefore brings in the endings of its other choices,
            // and the warning stays away when one of them is no game over.
            for (const Command& c : b->commands) {
                if (const auto* load = c.Find<op::Load>()) {
                    (load->scene == "gameOver" ? losesSomewhere : endsOtherwise) = true;
                } else if (c.Is<op::End>()) {
                    endsOtherwise = true;
                }
                ForEachTarget(c, visit);
            }
        };
        for (std::string_view s : starts) {
            visit(s);
        }
        // A way on which no ending is found at all gives false, so it draws no warning here.
        return losesSomewhere && !endsOtherwise;
    }

    void CheckSpeaker(const op::Say& c, const std::string& pointer) {
        // A line without a speaker has nothing to look up.
        if (!context.cast || c.who.empty()) {
            return;
        }
        const CastMember* member = context.cast->Find(c.who);
        if (!member) {
            out.Warn(pointer + "/who", "speaker " + Quoted(c.who) + " is not in the cast");
            // Without a cast member there is no one to compare the picture with.
            return;
        }
        if (!c.picture.empty() && !member->Shows(c.picture)) {
            const CastMember* owner = context.cast->OwnerOf(c.picture);
            out.Warn(pointer + "/picture",
                     Quoted(c.who) + " speaks with " +
                         (owner ? Quoted(owner->name) + "'s picture " : "the picture ") +
                         Quoted(c.picture));
        }
    }

    void CheckCheckpoint(const op::PrefSet& c, const std::string& pointer) {
        if (!IsResumeKey(c.key)) {
            return;
        }
        // "CurrBlockName" carries no episode, so only the other keys are compared with the story's
        // own.
        if (c.key != "CurrBlockName") {
            const std::string digits(c.key.substr(std::string_view("SkipIntroBlock").size()));
            // At most three digits, so stoi can't overflow; the `||` below calls it only once the
            // rest is known to be digits. In episode 3, "SkipIntroBlock3" passes, while
            // "SkipIntroBlock2" and a bare "SkipIntroBlock" are errors.
            const bool number = !digits.empty() && digits.size() < 4 &&
                                std::all_of(digits.begin(), digits.end(),
                                            [](unsigned char d) { return std::isdigit(d); });
            if (!number || std::stoi(digits) != story.episode) {
                out.Error(pointer + "/key",
                          "a checkpoint under " + Quoted(c.key) + ": this is episode " +
                              std::to_string(story.episode) + " (\"SkipIntroBlock" +
                              std::to_string(story.episode) + "\")");
            }
        }
        // The name has to stand in the file itself: a checkpoint that takes its value from a
        // variable is an error too, since its block can't be looked up here.
        if (!c.hasValue || !c.value.IsString() || !story.FindBlock(c.value.AsString())) {
            out.Error(pointer + "/value",
                      "a checkpoint names a block; " +
                          (c.hasValue ? Quoted(c.value.ToDisplay()) : std::string("a variable")) +
                          " is none");
        }
    }

    void CheckLevel(std::size_t b, std::size_t i, const std::string& pointer) {
        const auto& c = story.blocks[b].commands[i].Get<op::Load>();
        const bool success = c.scene == "gameSuccess";
        if (!context.levels || (!success && c.scene != "gameOver")) {
            return;
        }
        const auto state = flow.Before(b, i);
        if (!state) {
            return;
        }
        const auto level = state->find(StoryFlow::recordedLevel);
        // Nothing is judged when no level is tracked here or when it may be anything; the loop
        // below needs a finite list of possible values.
        if (level == state->end() || level->second.any) {
            return;
        }
        const LevelRule& rule = *context.levels;
        std::string wrong;
        bool unrecorded = false;
        for (const engine::Value& v : level->second.values) {
            // A null stands for a way that gets here without writing a level. It has an error of
            // its own, apart from levels out of range.
            if (v.IsNull()) {
                unrecorded = true;
                continue;
            }
            if (!v.IsInt()) {
                wrong += " " + v.ToDisplay();
                continue;
            }
            const auto n = v.AsInt();
            // Success must record exactly one level, a game over any from lowest to
            // highestGameOver, both included. With lowest 4, highestGameOver 5 and success 6, a
            // "gameOver" reached with 4 or 6 reports " 6".
            const bool ok =
                success ? n == rule.success : n >= rule.lowest && n <= rule.highestGameOver;
            if (!ok) {
                wrong += " " + std::to_string(n);
            }
        }
        if (unrecorded) {
            out.Error(pointer + "/load",
                      "a way to " + Quoted(c.scene) + " writes no level to \"CurrScoreLevel\"");
        }
        if (!wrong.empty()) {
            const std::string expected = success
                                             ? "records " + std::to_string(rule.success)
                                             : "records " + std::to_string(rule.lowest) + " to " +
                                                   std::to_string(rule.highestGameOver);
            out.Error(pointer + "/load", Quoted(c.scene) + " here may record level" + wrong +
                                             "; this episode's " +
                                             (success ? "success " : "game over ") + expected);
        }
    }

    void CheckEndingsExist() {
        if (!context.levels) {
            return;
        }
        bool success = false, gameOver = false;
        for (const Block& block : story.blocks) {
            for (const Command& c : block.commands) {
                success = success || Loads(c, "gameSuccess");
                gameOver = gameOver || Loads(c, "gameOver");
            }
        }
        // One warning at most: with both endings missing it names "gameSuccess". Loads in blocks
        // that are never reached count as endings here.
        if (!success || !gameOver) {
            out.Warn("/blocks", std::string("the story has no ") +
                                    (success ? "\"gameOver\"" : "\"gameSuccess\"") + " ending");
        }
    }

    void CheckVariables() {
        for (const std::string& name : written) {
            // Lang is left out here and below because the parser declares it in every story,
            // whether the story uses it or not.
            if (name != "Lang" && !read.contains(name)) {
                out.Warn("/variables/" + name,
                         "variable " + Quoted(name) + " is set but never read");
            }
        }
        for (const auto& [name, initial] : story.variables) {
            // Variables that are written but not read were reported by the loop above, so a name
            // gets only one of the two warnings.
            if (name != "Lang" && !read.contains(name) && !written.contains(name)) {
                out.Warn("/variables/" + name,
                         "variable " + Quoted(name) + " is declared and never used");
            }
        }
    }

    // Blocks that jump or branch to each other before any line or choice: the runner goes
    // round without ever showing the player anything.
    void CheckSilentCycles() {
        const std::size_t n = story.blocks.size();
        std::vector<std::vector<std::size_t>> next(n);
        std::vector<bool> counts(n, false); // counts something up on the silent way
        for (std::size_t b = 0; b < n; ++b) {
            // Edges are taken only from the commands before the first line or menu; a block that
            // opens with a line has none and can't be part of a silent cycle.
            for (const Command& c : story.blocks[b].commands) {
                if (c.Is<op::Say>() || c.Is<op::Menu>()) {
                    break;
                }
                const auto* set = c.Find<op::Set>();
                counts[b] = counts[b] || (set && !set->hasValue);
                if (c.Is<op::Jump>() || c.Is<op::If>()) {
                    ForEachTarget(c, [&](std::string_view t) {
                        if (auto it = story.blockIndex.find(t); it != story.blockIndex.end()) {
                            next[b].push_back(it->second);
                        }
                    });
                }
                // What follows a closing command never runs, so its targets would be false edges.
                if (EndsTheBlock(c)) {
                    break;
                }
            }
        }
        // Tarjan's strongly connected components.
        std::vector<int> index(n, -1), low(n, 0);
        // Tells blocks of the component still being built from those already handed out; an edge
        // to a finished component must not lower `low`.
        std::vector<bool> onStack(n, false);
        std::vector<std::size_t> stack;
        int counter = 0;
        // Example: A branches to B and B jumps to A. A gets index 0 and B index 1; B's edge back
        // lowers low[B] to 0, so B stays on the stack. A keeps low 0, equal to its index, and
        // takes both off as one component. The recursion can go as deep as there are blocks.
        std::function<void(std::size_t)> connect = [&](std::size_t v) {
            index[v] = low[v] = counter++;
            stack.push_back(v);
            onStack[v] = true;
            for (std::size_t w : next[v]) {
                if (index[w] < 0) {
                    connect(w);
                    low[v] = std::min(low[v], low[w]);
                } else if (onStack[w]) {
                    low[v] = std::min(low[v], index[w]);
                }
            }
            if (low[v] != index[v]) {
                return;
            }
            std::vector<std::size_t> component;
            std::size_t w = 0;
            do {
                w = stack.back();
                stack.pop_back();
                onStack[w] = false;
                component.push_back(w);
            } while (w != v);
            // A block alone in its component is a cycle only when it leads to itself.
            const bool loops = component.size() > 1 ||
                               std::find(next[v].begin(), next[v].end(), v) != next[v].end();
            if (loops) {
                ReportCycle(component, counts);
            }
        };
        // Starts from every block not yet visited, so cycles that the start block can't reach are
        // found as well.
        for (std::size_t v = 0; v < n; ++v) {
            if (index[v] < 0) {
                connect(v);
            }
        }
    }

    void ReportCycle(std::vector<std::size_t> component, const std::vector<bool>& counts) {
        // Blocks come off the stack in the order of the search; sorted, they are named in the
        // order of the story, and the finding points at the first.
        std::sort(component.begin(), component.end());
        std::string names;
        bool counting = false;
        for (std::size_t b : component) {
            names += (names.empty() ? "" : ", ") + Quoted(story.blocks[b].name);
            counting = counting || counts[b];
        }
        const std::string why = "blocks " + names +
                                " reach each other with no line and no choice on the way: the "
                                "story screen stays empty";
        // A cycle that counts can change the very condition it branches on and so may leave by
        // itself: it is a warning, where a cycle without counting is an error.
        if (counting) {
            out.Warn(story.blocks[component.front()].pointer, why + " while they count");
        } else {
            out.Error(story.blocks[component.front()].pointer, why);
        }
    }

    const Story& story;
    const StoryCheckContext& context;
    Findings out;
    StoryFlow flow;
    // std::less<> lets the sets be searched with a string_view. The names are copied in, by
    // emplace because a string is not made from a string_view implicitly.
    std::set<std::string, std::less<>> read, written;
};

} // namespace

// Marks blocks from the start along every target, with a list of blocks still to look at.
// Conditions are not weighed, so a block behind a condition that is never true still counts as
// reached. If the start names no block, all stay false.
std::vector<bool> StoryLint::Reachable(const Story& story) {
    std::vector<bool> reached(story.blocks.size(), false);
    std::vector<std::size_t> todo;
    auto reach = [&](std::string_view name) {
        auto it = story.blockIndex.find(name);
        if (it != story.blockIndex.end() && !reached[it->second]) {
            // Marked when it is put on the list, not when taken off, so each block is listed once
            // and cycles come to an end.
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

void StoryLint::Check(const Story& story, const StoryCheckContext& context,
                      std::vector<Finding>& findings) {
    Checker(story, context, findings).Run();
}

} // namespace services::story
