#pragma once
// The texts of one story file as a translator or a tool sees them: every line (`say`),
// choice and text argument of a call, with its line id, both forms, speaker, block and line
// in the file, found in the file's own JSON text. Edits to them (an English form, a line id)
// change those values only: every other byte of the file stays as it was written.

#include "engine/JsonSpans.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace services::story {

struct FileText {
    std::string pointer; // of the text in the file: "/blocks/Opening/0/say"
    std::string key;     // its line id ("key"); empty when it has none yet
    std::string id;      // the Indonesian form
    std::string en;
    bool hasEnglish = false;
    std::string speaker; // lines only; empty for narration
    std::string block;
    const char* what = "line"; // "line", "choice", "call argument"
    std::size_t line = 0;      // 1-based line of the file

    // What names the text outside the file: its line id, or its pointer until it has one.
    const std::string& Name() const { return key.empty() ? pointer : key; }
};

class StoryFileTexts {
public:
    // Reads the file's text; false with `error` when it is not JSON.
    bool Read(std::string text, std::string& error);
    const std::vector<FileText>& Texts() const { return texts; }
    const std::string& Text() const { return source; }

    // Gives a text a new English form / line id (nothing changes until Edited()).
    void SetEnglish(const FileText& text, std::string english);
    void SetKey(const FileText& text, std::string key);
    bool HasEdits() const { return !edits.empty(); }
    // The file's text with the edits made.
    std::string Edited() const;

private:
    struct Edit {
        std::optional<std::string> english;
        std::optional<std::string> key;
    };

    std::string source;
    engine::JsonSpans spans;
    std::vector<FileText> texts;
    std::map<std::string, Edit> edits; // by pointer
};

} // namespace services::story
