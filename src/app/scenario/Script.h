#pragma once
// Scenario scripts: one command a line, '#' starts a comment, words split on blanks and
// double quotes group ("a b" is one word; a quoted word is always text).

#include <string>
#include <vector>

namespace app::scenario {

struct Word {
    std::string text;
    bool quoted = false;
};

struct Command {
    int line = 0;
    std::string source; // the line as written
    std::vector<Word> words;

    const std::string& At(std::size_t i) const;
    std::size_t Size() const { return words.size(); }
};

// Splits the script; a line with an unclosed quote is an error naming its line.
bool ParseScript(const std::string& text, std::vector<Command>& out, std::string& error);

} // namespace app::scenario
