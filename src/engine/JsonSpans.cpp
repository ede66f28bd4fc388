/*
 * Walks a JSON text once and records the byte range of each value it completes under that value's
 * JSON pointer. The reading methods recurse over one shared cursor, `at`, and stop at the first
 * failure, whose message is kept. Scan has to run before lookups by pointer or by line mean
 * anything, and each new Scan replaces the earlier results. Quoting a text as a JSON string is
 * separate and uses none of that state.
 */
#include "engine/JsonSpans.h"

#include "engine/JsonReader.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

constexpr int maxDepth = JsonReader::maxNesting;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

// After a failure, the spans completed before it stay findable, and the line table still covers
// the whole text.
bool JsonSpans::Scan(std::string_view scanned, std::string& whyNot) {
    text = scanned;
    at = 0;
    spans.clear();
    error.clear();
    bool ok = ReadValue("", 0);
    if (ok) {
        SkipSpace();
        ok = at == text.size() || Fail("text after the value");
    }
    whyNot = error;
    lineStarts.assign(1, 0);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            lineStarts.push_back(i + 1);
        }
    }
    text = {}; // the spans are all that is kept: the text may move
    return ok;
}

// The root's pointer is "". The result points into `spans`, which the next Scan clears.
const JsonSpan* JsonSpans::Find(std::string_view pointer) const {
    auto it = spans.find(pointer);
    return it == spans.end() ? nullptr : &it->second;
}

std::size_t JsonSpans::LineOf(std::size_t byte) const {
    return static_cast<std::size_t>(std::upper_bound(lineStarts.begin(), lineStarts.end(), byte) -
                                    lineStarts.begin());
}

// The first message wins; `at` counts from 0, the printed byte from 1.
bool JsonSpans::Fail(const char* what) {
    if (error.empty()) {
        error = std::string(what) + " at byte " + std::to_string(at + 1);
    }
    return false;
}

void JsonSpans::SkipSpace() {
    while (at < text.size() && IsSpace(text[at])) {
        ++at;
    }
}

// `at` is on the opening quote; `end` becomes one past the closing one.
bool JsonSpans::StringEnd(std::size_t& end) {
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        // Steps over the escaped character, so the quote in \" does not end the text.
        if (text[i] == '\\') {
            ++i;
        } else if (text[i] == '"') {
            end = i + 1;
            return true;
        }
    }
    return Fail("a text without its closing quote");
}

// A member's name, its escapes read (the pointer needs the name itself).
bool JsonSpans::Key(std::string& key) {
    if (at >= text.size() || text[at] != '"') {
        return Fail("expected a member name");
    }
    std::size_t end = 0;
    if (!StringEnd(end)) {
        return false;
    }
    engine::Value decoded;
    JsonError ignored;
    // The slice keeps its quotes, making it a complete JSON text; `at` moves only on success, so
    // an error names the opening quote.
    if (!JsonReader::Read(text.substr(at, end - at), decoded, ignored) || !decoded.IsString()) {
        return Fail("a member name that does not read");
    }
    key = decoded.AsString();
    at = end;
    return true;
}

bool JsonSpans::ReadValue(std::string pointer, int depth) {
    // The root has depth 0, and the limit also bounds the recursion.
    if (depth > maxDepth) {
        return Fail("values nested too deep");
    }
    SkipSpace();
    if (at >= text.size()) {
        return Fail("expected a value");
    }
    JsonSpan span;
    span.begin = at;
    const char open = text[at];
    if (open == '{' || open == '[') {
        span.kind = open == '{' ? JsonSpan::Kind::Object : JsonSpan::Kind::Array;
        // Stays just inside the bracket when empty; for "[1, 2 ]" it ends as 5, while `end` is 7.
        span.lastMemberEnd = at + 1;
        ++at;
        SkipSpace();
        const char close = open == '{' ? '}' : ']';
        std::size_t index = 0;
        if (at < text.size() && text[at] == close) {
            ++at;
        } else {
            for (;;) {
                std::string member = pointer;
                SkipSpace();
                if (open == '{') {
                    std::string key;
                    if (!Key(key)) {
                        return false;
                    }
                    SkipSpace();
                    if (at >= text.size() || text[at] != ':') {
                        return Fail("expected ':'");
                    }
                    ++at;
                    // Escaping keeps a "/" in a name from looking like a level: "a/b" inside "/x"
                    // becomes "/x/a~1b".
                    JsonReader::AppendPointerToken(member += '/', key);
                } else {
                    member += '/' + std::to_string(index++);
                }
                if (!ReadValue(member, depth + 1)) {
                    return false;
                }
                span.lastMemberEnd = at;
                SkipSpace();
                if (at < text.size() && text[at] == ',') {
                    ++at;
                    continue;
                }
                if (at < text.size() && text[at] == close) {
                    ++at;
                    break;
                }
                return Fail(open == '{' ? "expected ',' or '}'" : "expected ',' or ']'");
            }
        }
    } else if (open == '"') {
        span.kind = JsonSpan::Kind::String;
        std::size_t end = 0;
        if (!StringEnd(end)) {
            return false;
        }
        at = end;
    } else {
        while (at < text.size() && !IsSpace(text[at]) && text[at] != ',' && text[at] != '}' &&
               text[at] != ']') {
            ++at;
        }
        // Nothing was consumed, as with the "]" in "[1,]".
        if (at == span.begin) {
            return Fail("expected a value");
        }
    }
    span.end = at;
    // Children are recorded before their parent; for a repeated name the later span replaces the
    // earlier one.
    spans.insert_or_assign(std::move(pointer), span);
    return true;
}

std::string JsonQuoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

} // namespace engine
