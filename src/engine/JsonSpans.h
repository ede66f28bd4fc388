#pragma once
// Where each value of a JSON text sits, by JSON pointer, so that a tool can change one value
// and leave every other byte as it was written (spacing, order, escapes, line breaks).
// Meant for text the JSON reader has already accepted: it checks only what it must to find
// its way (a malformed text is refused, with the byte where it went wrong).

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct JsonSpan {
    enum class Kind { Object, Array, String, Other };
    Kind kind = Kind::Other;
    std::size_t begin = 0; // the first byte of the value
    std::size_t end = 0;   // one past its last byte (past the closing quote or bracket)
    // Objects and arrays: one past the last member's value, or `begin + 1` when empty.
    std::size_t lastMemberEnd = 0;
};

class JsonSpans {
public:
    bool Scan(std::string_view text, std::string& error);
    // The value at `pointer` ("" is the whole text), or null.
    const JsonSpan* Find(std::string_view pointer) const;
    // The 1-based line of a byte of the scanned text.
    std::size_t LineOf(std::size_t byte) const;

private:
    bool ReadValue(std::string pointer, int depth);
    bool StringEnd(std::size_t& end);
    bool Key(std::string& key);
    void SkipSpace();
    bool Fail(const char* what);

    std::string_view text; // while scanning
    std::size_t at = 0;
    std::vector<std::size_t> lineStarts;
    std::string error;
    std::map<std::string, JsonSpan, std::less<>> spans;
};

// `text` as a JSON string, quotes included: quotes, backslashes and control characters
// escaped, everything else (UTF-8 included) as it is.
std::string JsonQuoted(std::string_view text);

} // namespace engine
