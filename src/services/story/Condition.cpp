/*
 * Turns the text of a condition into a tree of comparisons and evaluates that tree. ParseCondition
 * cuts the text into tokens, and a recursive-descent Parser builds the Condition from them,
 * checking names and types against the declared variables on the way. Evaluate walks the tree with
 * current values and hands its comparisons to Compare, while EvaluatePossible walks the same tree
 * with three-valued answers from a callback. Evaluation has no way to report an error, so it
 * relies on the checks made during parsing.
 */
#include "services/story/Condition.h"

#include <cctype>
#include <charconv>

namespace services::story {
namespace {

// The kind decides which other field counts: text for Name and Text, number for Integer, op for
// Op. A default token is the End marker.
struct Token {
    enum class Kind { Name, Integer, Text, Op, Open, Close, And, Or, End };
    Kind kind = Kind::End;
    std::string_view text; // into the condition's text, which outlives the tokens
    std::int64_t number = 0;
    CompareOp op = CompareOp::Equal;
};

// Appends the tokens of s to out; on failure out keeps those read so far. "hi<-5" gives Name hi,
// Op Less, Integer -5 and End, so blanks between tokens are optional.
bool Tokenize(std::string_view s, std::vector<Token>& out, std::string& error) {
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == ' ' || c == '\t') {
            ++i;
            continue;
        }
        Token t;
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            std::size_t j = i;
            while (j < s.size() &&
                   (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '_')) {
                ++j;
            }
            t.text = s.substr(i, j - i);
            // The whole word is read before it is compared, so "order" stays a name although it
            // begins with "or". Only lower-case "and" and "or" join; "And" is a name.
            t.kind = t.text == "and"  ? Token::Kind::And
                     : t.text == "or" ? Token::Kind::Or
                                      : Token::Kind::Name;
            i = j;
        } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                   (c == '-' && i + 1 < s.size() &&
                    std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
            // Starts one past i because the first character may be the minus sign, which the digit
            // loop would not accept.
            std::size_t j = i + 1;
            while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) {
                ++j;
            }
            // The characters are known to be digits after an optional minus, so what can fail here
            // is the 64-bit range: 9223372036854775807 passes, 9223372036854775808 does not.
            auto [ptr, ec] = std::from_chars(s.data() + i, s.data() + j, t.number);
            if (ec != std::errc() || ptr != s.data() + j) {
                error = "number " + std::string(s.substr(i, j - i)) + " is out of range";
                return false;
            }
            t.kind = Token::Kind::Integer;
            i = j;
        } else if (c == '\'') {
            // There is no escape sequence: the next ' ends the text, so a text cannot contain one.
            // Two quotes in a row give an empty text.
            const std::size_t close = s.find('\'', i + 1);
            if (close == std::string_view::npos) {
                error = "a text opened with ' is never closed";
                return false;
            }
            t.kind = Token::Kind::Text;
            t.text = s.substr(i + 1, close - i - 1);
            i = close + 1;
        } else if (c == '(' || c == ')') {
            t.kind = c == '(' ? Token::Kind::Open : Token::Kind::Close;
            ++i;
        } else {
            // At the last character substr yields just one, which matches no two-character
            // operator. Those are tried first, or "<=" would be read as "<" followed by a stray
            // "=". A single "=" ends in the error below.
            const std::string_view two = s.substr(i, 2);
            t.kind = Token::Kind::Op;
            if (two == "==") {
                t.op = CompareOp::Equal;
            } else if (two == "!=") {
                t.op = CompareOp::NotEqual;
            } else if (two == "<=") {
                t.op = CompareOp::LessEqual;
            } else if (two == ">=") {
                t.op = CompareOp::GreaterEqual;
            } else if (c == '<') {
                t.op = CompareOp::Less;
            } else if (c == '>') {
                t.op = CompareOp::Greater;
            } else {
                error = "unexpected character '" + std::string(1, c) + "'";
                return false;
            }
            i += (two == "==" || two == "!=" || two == "<=" || two == ">=") ? 2 : 1;
        }
        out.push_back(std::move(t));
    }
    // The closing End token lets the parser look at the current token without a bounds check, and
    // makes a blank condition a list of exactly one token.
    out.push_back(Token{});
    return true;
}

// Has one method per level of binding: ParseOr calls ParseAnd, which calls ParsePrimary, which
// goes back to ParseOr inside parentheses. An object serves one parse, since pos, depth and error
// are never reset.
class Parser {
public:
    Parser(std::vector<Token> tokens, const Variables& declared)
        : tokens(std::move(tokens)), declared(declared) {}

    bool Parse(Condition& out, std::string& error) {
        if (!ParseOr(out) ||
            (Peek().kind != Token::Kind::End && Fail("unexpected " + Describe(Peek())))) {
            error = this->error;
            return false;
        }
        return true;
    }

private:
    // Needs pos to be on a token. ParseOperand may step past End when it fails, so after a false
    // result callers must return at once without peeking again.
    const Token& Peek() const { return tokens[pos]; }
    const Token& Next() { return tokens[pos++]; }
    // Keeps the first reason given, and returns false so that a parse method can fail with a
    // single return statement.
    bool Fail(std::string why) {
        if (error.empty()) {
            error = std::move(why);
        }
        return false;
    }

    static std::string Describe(const Token& t) {
        switch (t.kind) {
        case Token::Kind::End:
            return "end of condition";
        case Token::Kind::Name:
            return "\"" + std::string(t.text) + "\"";
        case Token::Kind::Integer:
            return std::to_string(t.number);
        case Token::Kind::Text:
            return "'" + std::string(t.text) + "'";
        case Token::Kind::Op:
            return "comparison";
        case Token::Kind::Open:
            return "(";
        case Token::Kind::Close:
            return ")";
        case Token::Kind::And:
            return "and";
        case Token::Kind::Or:
            return "or";
        }
        return "?";
    }

    // Reads one part, then more for as long as the joiner follows. A lone part is handed up
    // unwrapped, so a parsed And or Or node has at least two parts. "a == 1 or b == 2 and c == 3"
    // becomes an Or of a comparison and an And of two.
    bool ParseJoined(Condition& out, Token::Kind joiner, Condition::Kind kind,
                     bool (Parser::*part)(Condition&)) {
        Condition first;
        if (!(this->*part)(first)) {
            return false;
        }
        if (Peek().kind != joiner) {
            out = std::move(first);
            return true;
        }
        // From here out is filled step by step, so a later failure leaves an incomplete tree in
        // it; callers may use it only after true.
        out = Condition{};
        out.kind = kind;
        out.parts.push_back(std::move(first));
        while (Peek().kind == joiner) {
            Next();
            Condition more;
            if (!(this->*part)(more)) {
                return false;
            }
            out.parts.push_back(std::move(more));
        }
        return true;
    }

    bool ParseOr(Condition& out) {
        return ParseJoined(out, Token::Kind::Or, Condition::Kind::Or, &Parser::ParseAnd);
    }
    bool ParseAnd(Condition& out) {
        return ParseJoined(out, Token::Kind::And, Condition::Kind::And, &Parser::ParsePrimary);
    }

    bool ParsePrimary(Condition& out) {
        if (Peek().kind == Token::Kind::Open) {
            Next();
            // Bounds the recursion, and with it the stack used by a condition: 32 open parentheses
            // pass, the 33rd fails. The count drops again after each group, so "(a == 1) and (b ==
            // 2)" reaches only depth 1.
            if (++depth > maxDepth) {
                return Fail("parentheses nested more than " + std::to_string(maxDepth) + " deep");
            }
            const bool parsed = ParseOr(out);
            --depth;
            if (!parsed) {
                return false;
            }
            if (Peek().kind != Token::Kind::Close) {
                return Fail("expected ) before " + Describe(Peek()));
            }
            Next();
            return true;
        }
        out = Condition{};
        if (!ParseOperand(out.left)) {
            return false;
        }
        if (Peek().kind != Token::Kind::Op) {
            return Fail("expected a comparison (== != < <= > >=) before " + Describe(Peek()));
        }
        out.op = Next().op;
        if (!ParseOperand(out.right)) {
            return false;
        }
        // Both operands are parsed by now, so each variable is known to be declared and its
        // declared value tells its type. "Lang == 3" with a text Lang fails as "compares a text
        // with an integer".
        const bool leftText = IsText(out.left), rightText = IsText(out.right);
        if (leftText != rightText) {
            return Fail("compares " + TypeWord(leftText) + " with " + TypeWord(rightText));
        }
        return true;
    }

    static std::string TypeWord(bool text) { return text ? "a text" : "an integer"; }

    bool IsText(const Operand& o) const {
        if (o.kind == Operand::Kind::Variable) {
            auto it = declared.find(o.name);
            return it != declared.end() && it->second.IsString();
        }
        return o.kind == Operand::Kind::Text;
    }

    bool ParseOperand(Operand& out) {
        // The reference stays valid through the error message below, because the token list does
        // not change during parsing.
        const Token& t = Next();
        switch (t.kind) {
        case Token::Kind::Name:
            if (!declared.contains(t.text)) {
                return Fail("variable \"" + std::string(t.text) + "\" is not declared");
            }
            out.kind = Operand::Kind::Variable;
            out.name = t.text;
            return true;
        case Token::Kind::Integer:
            out.kind = Operand::Kind::Integer;
            out.number = t.number;
            return true;
        case Token::Kind::Text:
            out.kind = Operand::Kind::Text;
            out.name = t.text;
            return true;
        default:
            return Fail("expected a variable, an integer or a 'text', found " + Describe(t));
        }
    }

    static constexpr int maxDepth = 32;

    std::vector<Token> tokens;
    // Held by reference, so the map must outlive the parser.
    const Variables& declared;
    std::size_t pos = 0;
    int depth = 0;
    std::string error;
};

// A variable missing from values gives a default-constructed Value rather than an error.
engine::Value ValueOf(const Operand& o, const Variables& values) {
    switch (o.kind) {
    case Operand::Kind::Integer:
        return engine::Value(o.number);
    case Operand::Kind::Text:
        return engine::Value(o.name);
    case Operand::Kind::Variable: {
        auto it = values.find(o.name);
        return it == values.end() ? engine::Value() : it->second;
    }
    }
    return {};
}

} // namespace

// Appends to out without clearing it and keeps repeats: "a > 1 or a < b" adds a, a, b.
void Condition::CollectVariables(std::vector<std::string>& out) const {
    if (kind == Kind::Compare) {
        for (const Operand* o : {&left, &right}) {
            if (o->kind == Operand::Kind::Variable) {
                out.push_back(o->name);
            }
        }
        return;
    }
    for (const Condition& part : parts) {
        part.CollectVariables(out);
    }
}

// The tokens point into text, which is needed only during this call, since names and texts are
// copied into the Condition.
bool ParseCondition(std::string_view text, const Variables& declared, Condition& out,
                    std::string& error) {
    std::vector<Token> tokens;
    tokens.reserve(16);
    if (!Tokenize(text, tokens, error)) {
        return false;
    }
    if (tokens.size() == 1) {
        error = "the condition is empty";
        return false;
    }
    return Parser(std::move(tokens), declared).Parse(out, error);
}

bool Compare(const engine::Value& left, CompareOp op, const engine::Value& right) {
    // Both types are reduced to -1, 0 or 1, so one switch serves all operators. Texts are ordered
    // by character codes, not as numbers or by language: '10' < '9' and 'B' < 'a' hold.
    int order = 0;
    if (left.IsInt() && right.IsInt()) {
        order = left.AsInt() < right.AsInt() ? -1 : (left.AsInt() > right.AsInt() ? 1 : 0);
    } else if (left.IsString() && right.IsString()) {
        const int c = left.AsString().compare(right.AsString());
        order = c < 0 ? -1 : (c > 0 ? 1 : 0);
    } else {
        // Types were checked at load; a mismatch here is only "not equal".
        return op == CompareOp::NotEqual;
    }
    switch (op) {
    case CompareOp::Equal:
        return order == 0;
    case CompareOp::NotEqual:
        return order != 0;
    case CompareOp::Less:
        return order < 0;
    case CompareOp::LessEqual:
        return order <= 0;
    case CompareOp::Greater:
        return order > 0;
    case CompareOp::GreaterEqual:
        return order >= 0;
    }
    return false;
}

// Stops at the first part that settles the result. With no parts, And is true and Or is false,
// though the parser does not build such nodes.
bool Evaluate(const Condition& condition, const Variables& values) {
    switch (condition.kind) {
    case Condition::Kind::Compare:
        return Compare(ValueOf(condition.left, values), condition.op,
                       ValueOf(condition.right, values));
    case Condition::Kind::And:
        for (const Condition& part : condition.parts) {
            if (!Evaluate(part, values)) {
                return false;
            }
        }
        return true;
    case Condition::Kind::Or:
        for (const Condition& part : condition.parts) {
            if (Evaluate(part, values)) {
                return true;
            }
        }
        return false;
    }
    return false;
}

// False settles an And and True settles an Or at once. Maybe settles neither, so the loop goes on:
// And of Maybe and False is False, And of Maybe and True is Maybe. The callback sees one
// comparison at a time, so links between comparisons on the same variable are not considered.
Truth EvaluatePossible(const Condition& condition,
                       const std::function<Truth(const Condition&)>& possible) {
    if (condition.kind == Condition::Kind::Compare) {
        return possible(condition);
    }
    const bool isAnd = condition.kind == Condition::Kind::And;
    bool maybe = false;
    for (const Condition& part : condition.parts) {
        const Truth t = EvaluatePossible(part, possible);
        if (t == (isAnd ? Truth::False : Truth::True)) {
            return t;
        }
        maybe = maybe || t == Truth::Maybe;
    }
    return maybe ? Truth::Maybe : (isAnd ? Truth::True : Truth::False);
}

} // namespace services::story
