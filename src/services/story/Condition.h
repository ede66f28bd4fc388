#pragma once
// Conditions on story variables: comparisons (== != < <= > >=) between variables, integers
// and 'quoted texts', joined with `and` (binding tighter) and `or`, with parentheses:
//   "paid == 1"   "Lang == 'en' and hi < 12"   "(a > 1 or b > 1) and c != 'x'"
// Parsed once when the story loads; both sides of a comparison must be of one type, which is
// checked against the declared variables.

#include "engine/Value.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace services::story {

struct Operand {
    enum class Kind { Variable, Integer, Text };
    Kind kind = Kind::Integer;
    std::string name; // variable name, or the text
    std::int64_t number = 0;
};

enum class CompareOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

struct Condition {
    enum class Kind { Compare, And, Or };
    Kind kind = Kind::Compare;
    Operand left;
    CompareOp op = CompareOp::Equal;
    Operand right;
    std::vector<Condition> parts; // And / Or

    // Every variable the condition reads, in order of appearance.
    void CollectVariables(std::vector<std::string>& out) const;
};

using Variables = std::map<std::string, engine::Value, std::less<>>;

// Parses `text`; on failure returns false with the reason. `declared` gives the variables and
// their types (integer or text): an undeclared name or a comparison of an integer with a text
// is an error.
bool ParseCondition(std::string_view text, const Variables& declared, Condition& out,
                    std::string& error);

bool Evaluate(const Condition& condition, const Variables& values);

// Three-valued evaluation for the linter: `possible` answers whether the comparison can be
// true for some value the variables can take.
enum class Truth { False, True, Maybe };
Truth EvaluatePossible(const Condition& condition,
                       const std::function<Truth(const Condition& comparison)>& possible);

bool Compare(const engine::Value& left, CompareOp op, const engine::Value& right);

} // namespace services::story
