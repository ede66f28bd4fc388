/*
 * Turns script text into commands, line by line and one character at a time within a line. A
 * Command reaches the caller's vector only when it holds at least one word, so blank and comment
 * lines count towards line numbers but add nothing. The accessors answer a position past the end
 * with a shared empty word, which lets callers look at optional words without testing the size
 * first.
 */
#include "app/scenario/Script.h"

#include <sstream>
#include <string_view>

namespace app::scenario {

const std::string& Command::At(std::size_t i) const {
    static const std::string empty;
    return i < words.size() ? words[i].text : empty;
}

const Word& Command::WordAt(std::size_t i) const {
    static const Word empty;
    return i < words.size() ? words[i] : empty;
}

bool ParseScript(const std::string& text, std::vector<Command>& out, std::string& error) {
    // Editors on some systems start a UTF-8 file with a byte-order mark.
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    const bool marked = std::string_view(text).substr(0, byteOrderMark.size()) == byteOrderMark;
    std::istringstream in(marked ? text.substr(byteOrderMark.size()) : text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // getline drops only the '\n', so in a file with CRLF endings the '\r' would otherwise
        // stick to the last word.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        Command command;
        command.line = number;
        command.source = line;
        std::string current;
        bool inWord = false, inQuote = false, quoted = false;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const char c = line[i];
            if (inQuote) {
                if (c == '\\' && i + 1 < line.size() &&
                    (line[i + 1] == '"' || line[i + 1] == '\\')) {
                    current += line[++i];
                } else if (c == '"') {
                    inQuote = false;
                } else {
                    current += c;
                }
                continue;
            }
            if (c == '#') {
                break;
            }
            if (c == '"') {
                inQuote = true;
                // Opening a quote already counts as a word, so "" gives an empty one. Closing it
                // does not end the word: a"b c"d is the single quoted word ab cd.
                inWord = true;
                quoted = true;
                continue;
            }
            if (c == ' ' || c == '\t') {
                if (inWord) {
                    command.words.push_back(Word{current, quoted});
                    current.clear();
                    inWord = quoted = false;
                }
                continue;
            }
            current += c;
            inWord = true;
        }
        if (inQuote) {
            error = "line " + std::to_string(number) + ": unclosed quote";
            return false;
        }
        if (inWord) {
            command.words.push_back(Word{current, quoted});
        }
        if (!command.words.empty()) {
            out.push_back(std::move(command));
        }
    }
    return true;
}

} // namespace app::scenario
