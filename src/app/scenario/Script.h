#pragma once
// Scenario scripts: one command a line, '#' starts a comment, words split on blanks and
// double quotes group ("a b" is one word; a quoted word is always text). A byte-order mark
// at the start is not part of the first line.

#include <cstddef>
#include <cstdint>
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
    // The word itself (an empty unquoted one past the end).
    const Word& WordAt(std::size_t i) const;
    std::size_t Size() const { return words.size(); }
};

// Scripts are read whole; anything larger is not a script.
constexpr std::size_t maxScriptBytes = 16u << 20;
// Times a script may ask for (wait, idle): long enough for any soak, short of overflow.
constexpr double maxScriptSeconds = 1000000.0;
// Frames a script may ask for at once: the same span at 60 frames a second.
constexpr std::int64_t maxScriptFrames = 60000000;

// Splits the script; a line with an unclosed quote is an error naming its line.
bool ParseScript(const std::string& text, std::vector<Command>& out, std::string& error);

} // namespace app::scenario
