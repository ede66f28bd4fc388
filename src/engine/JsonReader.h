#pragma once
// The one reader of JSON text for content, scripts and saved words: a single pass that
// builds the Value directly, in time linear in the text, with the nesting limited and a key
// given twice in one object refused (the JSON library would keep one of them silently).
// Object members come out sorted by key, as they always have. Errors carry the JSON library's
// own wording and position (see ReadWithLibrary).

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
    // The same through the JSON library's event parser: slower, and the source of every
    // syntax message. Read falls back to it whenever its own quick pass stops, so that both
    // always agree; tests and the fuzzer compare them.
    static bool ReadWithLibrary(std::string_view text, Value& out, JsonError& error);
    // "/blocks/a~1b": '~' and '/' escaped as JSON pointers want.
    static std::string PointerToken(std::string_view key);
    // The same token appended to `pointer`, without a text of its own.
    static void AppendPointerToken(std::string& pointer, std::string_view key);
};

} // namespace engine
