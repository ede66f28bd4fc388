#pragma once
// The one reader of JSON text for content, scripts and saved words: a streaming parse that
// builds the Value directly, in time linear in the text, with the nesting limited and a key
// given twice in one object refused (the JSON library would keep one of them silently).
// Object members come out sorted by key, as they always have.

#include "engine/Value.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct JsonError {
    std::string reason;              // "syntax error ...", "the key is given twice", ...
    std::string pointer;             // JSON pointer of the place, when known ("" is the root)
    std::optional<std::size_t> byte; // position in the text (1-based), for syntax errors
};

class JsonReader {
public:
    // Deeper content is a mistake, and holding it would only cost memory.
    static constexpr int maxNesting = 128;

    static bool Read(std::string_view text, Value& out, JsonError& error);
    // "/blocks/a~1b": '~' and '/' escaped as JSON pointers want.
    static std::string PointerToken(std::string_view key);
};

} // namespace engine
