/*
 * Turns a story into Graphviz text in three passes over its blocks. StoryDot first collects the
 * checkpoint targets and the paying blocks, since a node or an edge can depend on a block that
 * comes later; then it writes the nodes, then the edges. Small helpers make the label text:
 * Wrapped shortens it, ConditionText spells out a condition, and PaymentOf and EndingOf return an
 * empty string for commands that do not concern them. Quoted comes last, so the helpers work on
 * plain text.
 */
#include "services/story/StoryGraph.h"

#include <set>

namespace services::story {
namespace {

// A first line or a choice is wrapped at about this many characters, on at most three lines.
constexpr std::size_t lineWidth = 30;
constexpr int maxLines = 3;

// Text gets single quotes to tell it from a variable: `'en'` is a text, `en` a name.
std::string OperandText(const Operand& operand) {
    switch (operand.kind) {
    case Operand::Kind::Variable:
        return operand.name;
    case Operand::Kind::Integer:
        return std::to_string(operand.number);
    case Operand::Kind::Text:
        return "'" + operand.name + "'";
    }
    return {};
}

const char* OpText(CompareOp op) {
    switch (op) {
    case CompareOp::Equal:
        return "==";
    case CompareOp::NotEqual:
        return "!=";
    case CompareOp::Less:
        return "<";
    case CompareOp::LessEqual:
        return "<=";
    case CompareOp::Greater:
        return ">";
    case CompareOp::GreaterEqual:
        return ">=";
    }
    return "?";
}

// A dot string: quotes and backslashes escaped, line breaks as dot's centred "\n".
std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        // A backslash in the text is doubled, so only a real line break ends up as dot's "\n".
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::size_t Characters(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) {
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80; // UTF-8: count lead bytes
    }
    return count;
}

// Wrapped at spaces into lines of about `lineWidth` characters; past `maxLines` the rest is
// cut with an ellipsis.
std::string Wrapped(std::string_view text) {
    // `out` holds the finished lines, `line` the one being filled, and `lines` counts that one
    // too.
    std::string out;
    std::string line;
    int lines = 1;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view word = text.substr(start, end - start);
        // The 1 is the space between them: a line of 24 characters takes a word of 5 (24 + 1 + 5 =
        // 30) but not one of 6. A word longer than the width gets a line to itself, uncut.
        if (!line.empty() && Characters(line) + 1 + Characters(word) > lineWidth) {
            // Reached only when a word is left over after the last line. The ellipsis is added to
            // that line and can take it two characters past the width.
            if (lines == maxLines) {
                return out + line + " …";
            }
            out += line + "\n";
            line.clear();
            ++lines;
        }
        line += (line.empty() ? "" : " ") + std::string(word);
        start = end + 1;
    }
    return out + line;
}

// The same test as IsResumeKey in StoryFlow.cpp. Change both together, or the chart marks other
// blocks than the flow analysis starts from.
bool IsCheckpointKey(std::string_view key) {
    return key == "CurrBlockName" || key.starts_with("SkipIntroBlock");
}

// What a paying call charges: "pays 25 (coin code)", "pays 3 diamonds".
std::string PaymentOf(const Command& command) {
    // Counts as a payment only with exactly one argument, an integer. The number is shown as a
    // price code for coins but as the amount for diamonds: 25 gives "pays coins (price code 25)",
    // 3 gives "pays 3 diamonds".
    const auto* c = command.Find<op::Call>();
    if (!c || c->arguments.size() != 1 || !c->arguments[0].value.IsInt()) {
        return {};
    }
    const std::string amount = std::to_string(c->arguments[0].value.AsInt());
    if (c->callName == "GameController.CoinUse") {
        return "pays coins (price code " + amount + ")";
    }
    if (c->callName == "GameController.DiamondUse") {
        return "pays " + amount + " diamonds";
    }
    return {};
}

// StoryDot takes a text that is not empty as the sign of an ending, so each ending command needs
// some text here.
std::string EndingOf(const Command& c) {
    if (const auto* load = c.Find<op::Load>()) {
        return "→ " + std::string(load->scene);
    }
    return c.Is<op::End>() ? "end" : std::string();
}

} // namespace

std::string ConditionText(const Condition& condition) {
    if (condition.kind == Condition::Kind::Compare) {
        return OperandText(condition.left) + " " + OpText(condition.op) + " " +
               OperandText(condition.right);
    }
    const char* joiner = condition.kind == Condition::Kind::And ? " and " : " or ";
    // Under an `and`, the parts `a == 1 or b == 2` and `c == 3` give "(a == 1 or b == 2) and c ==
    // 3". An `and` inside an `or` goes without parentheses. No parts give an empty text.
    std::string text;
    for (std::size_t i = 0; i < condition.parts.size(); ++i) {
        const Condition& part = condition.parts[i];
        // `and` binds tighter: an `or` inside an `and` needs its parentheses.
        const bool bracket =
            condition.kind == Condition::Kind::And && part.kind == Condition::Kind::Or;
        text +=
            (i ? joiner : "") + (bracket ? "(" + ConditionText(part) + ")" : ConditionText(part));
    }
    return text;
}

std::string StoryDot(const Story& story) {
    std::set<std::string, std::less<>> checkpoints;
    // Views into the block names, which stay valid because the story does not change during the
    // call.
    std::set<std::string_view, std::less<>> paying;
    for (const Block& block : story.blocks) {
        for (const Command& c : block.commands) {
            const auto* set = c.Find<op::PrefSet>();
            if (set && set->hasValue && set->value.IsString() && IsCheckpointKey(set->key)) {
                checkpoints.insert(set->value.AsString());
            }
            if (!PaymentOf(c).empty()) {
                paying.insert(block.name);
            }
        }
    }

    std::string dot = "digraph " + Quoted(story.name) + " {\n";
    dot += "  node [shape=box, style=rounded, fontname=\"sans-serif\", fontsize=11];\n";
    dot += "  edge [fontname=\"sans-serif\", fontsize=10];\n";
    for (const Block& block : story.blocks) {
        std::string label = block.name;
        std::vector<std::string> marks;
        std::string ending;
        bool pays = false;
        bool lineTaken = false;
        for (const Command& c : block.commands) {
            // Just the block's first spoken or narrated line goes into the label, in its
            // Indonesian form.
            if (const auto* say = c.Find<op::Say>(); say && !lineTaken) {
                label += "\n" + Wrapped(say->who.empty() ? std::string(say->text.id)
                                                         : std::string(say->who) + ": " +
                                                               std::string(say->text.id));
                lineTaken = true;
            }
            if (std::string payment = PaymentOf(c); !payment.empty()) {
                marks.push_back(std::move(payment));
                pays = true;
            }
            // The first ending in the block is the one shown.
            if (std::string end = EndingOf(c); !end.empty() && ending.empty()) {
                ending = end;
            }
        }
        const bool checkpoint = checkpoints.count(block.name) > 0;
        if (checkpoint) {
            // Put in front, so the marks read checkpoint, then payments in command order, then the
            // ending.
            marks.insert(marks.begin(), "checkpoint");
        }
        if (!ending.empty()) {
            marks.push_back(ending);
        }
        for (const std::string& mark : marks) {
            // Added after the wrapping, so a mark is not cut however long it is.
            label += "\n[" + mark + "]";
        }
        dot += "  " + Quoted(block.name) + " [label=" + Quoted(label);
        // A node's own style replaces the default set at the top instead of adding to it, so
        // "rounded" has to be repeated. The fill colour needs "filled" in the style to show.
        std::string style = "rounded";
        if (!ending.empty()) {
            style += ",filled";
            dot += ", fillcolor=\"#dde8f7\"";
        }
        if (block.name == story.start) {
            style += ",bold";
        }
        if (style != "rounded") {
            dot += ", style=" + Quoted(style);
        }
        if (checkpoint) {
            dot += ", peripheries=2";
        }
        if (pays) {
            dot += ", color=\"#b8860b\", penwidth=2";
        }
        dot += "];\n";
    }
    // Edges follow the commands as written, whether or not a path reaches them. Graphviz makes a
    // node in the default look for a target that has none of its own.
    for (const Block& block : story.blocks) {
        const std::string from = "  " + Quoted(block.name) + " -> ";
        for (const Command& c : block.commands) {
            if (const auto* jump = c.Find<op::Jump>()) {
                dot += from + Quoted(jump->target) + ";\n";
            } else if (const auto* branch = c.Find<op::If>()) {
                // Without an else target this is the `if`'s one edge; going on inside the block is
                // not drawn.
                dot += from + Quoted(branch->target) +
                       " [label=" + Quoted("if " + ConditionText(*branch->condition)) + "];\n";
                if (!branch->elseTarget.empty()) {
                    dot += from + Quoted(branch->elseTarget) + " [label=\"else\", style=dashed];\n";
                }
            } else if (const auto* menu = c.Find<op::Menu>()) {
                for (const Choice& choice : menu->choices) {
                    std::string text = Wrapped(choice.text.id);
                    if (choice.hasCondition) {
                        // Joined on after the wrapping, so the condition stays whole even when the
                        // choice text was cut.
                        text += "\n(if " + ConditionText(choice.condition) + ")";
                    }
                    // A paid choice (one that leads to a payment) is drawn in the payment's gold.
                    const bool paid = paying.contains(choice.target);
                    // Looks one step ahead only: a choice whose target merely jumps on to a paying
                    // block keeps the ordinary colour.
                    dot += from + Quoted(choice.target) + " [label=" + Quoted(text) +
                           (paid ? ", color=\"#b8860b\", penwidth=2" : ", color=\"#3a6ea5\"") +
                           "];\n";
                }
            }
        }
    }
    return dot + "}\n";
}

} // namespace services::story
