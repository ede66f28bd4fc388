/*
 * Lists the texts of a story file with their places, and puts translations and keys into the file
 * while leaving the rest of its characters as they were. Read goes over the source twice: the
 * parsed values give the contents, the spans give the position of each JSON pointer. SetEnglish
 * and SetKey only note an edit under a text's pointer, and Edited applies the notes to a copy of
 * the source. A new Read drops the edits still pending.
 */
#include "services/story/StoryFileTexts.h"

#include "engine/JsonReader.h"
#include "engine/Value.h"

#include <algorithm>

namespace services::story {
namespace {

using engine::Value;

// A TEXT of the file: a plain string (Indonesian only) or {"id", "en", "key"}.
bool ReadFileText(const Value& v, FileText& out) {
    if (v.IsString()) {
        out.id = v.AsString();
        return true;
    }
    const Value* id = v.Find("id");
    if (!v.IsObject() || !id || !id->IsString()) {
        return false;
    }
    out.id = id->AsString();
    if (const Value* en = v.Find("en"); en && en->IsString()) {
        out.en = en->AsString();
        out.hasEnglish = true;
    }
    if (const Value* key = v.Find("key"); key && key->IsString()) {
        out.key = key->AsString();
    }
    return true;
}

} // namespace

// A file without "blocks" is read successfully and has no texts; false is kept for JSON that
// cannot be parsed or scanned.
bool StoryFileTexts::Read(std::string text, std::string& error) {
    source = std::move(text);
    texts.clear();
    edits.clear();
    Value root;
    engine::JsonError jsonError;
    if (!engine::JsonReader::Read(source, root, jsonError)) {
        error = (jsonError.pointer.empty() ? std::string() : jsonError.pointer + ": ") +
                jsonError.reason;
        return false;
    }
    if (!spans.Scan(source, error)) {
        return false;
    }
    const Value* blocks = root.Find("blocks");
    if (!blocks) {
        return true;
    }
    // The members come sorted by name from the reader; the file's order is the spans' order.
    std::vector<const std::pair<std::string, Value>*> inFileOrder;
    for (const auto& member : blocks->GetMembers()) {
        inFileOrder.push_back(&member);
    }
    auto begin = [this](const std::string& name) {
        std::string pointer = "/blocks/";
        engine::JsonReader::AppendPointerToken(pointer, name);
        const engine::JsonSpan* span = spans.Find(pointer);
        return span ? span->begin : 0;
    };
    // If the file has "Win" before "Opening", the reader gives them the other way round and this
    // restores the file's order. A block without a span counts as position 0 and comes first.
    std::stable_sort(inFileOrder.begin(), inFileOrder.end(),
                     [&](auto* a, auto* b) { return begin(a->first) < begin(b->first); });

    // Skips a value that is not a text, so callers need not check its shape. The pointer is moved
    // into the entry only after the span lookup has used it.
    auto add = [this](const Value& v, std::string pointer, const std::string& block,
                      const char* what, std::string speaker) {
        FileText t;
        if (!ReadFileText(v, t)) {
            return;
        }
        const engine::JsonSpan* span = spans.Find(pointer);
        t.line = span ? spans.LineOf(span->begin) : 0;
        t.pointer = std::move(pointer);
        t.block = block;
        t.what = what;
        t.speaker = std::move(speaker);
        texts.push_back(std::move(t));
    };
    for (const auto* member : inFileOrder) {
        const std::string& block = member->first;
        std::string blockPointer = "/blocks/";
        engine::JsonReader::AppendPointerToken(blockPointer, block);
        const auto& commands = member->second.Items();
        for (std::size_t i = 0; i < commands.size(); ++i) {
            const Value& c = commands[i];
            // Gives "/blocks/Opening/3" for the fourth command, to which "/say" or "/menu/0/text"
            // is added. Edits find their place again by this pointer, so it must match the one the
            // spans use.
            const std::string at = blockPointer + "/" + std::to_string(i);
            if (const Value* say = c.Find("say")) {
                const Value* who = c.Find("who");
                add(*say, at + "/say", block, "line",
                    who && who->IsString() ? who->AsString() : std::string());
            }
            if (const Value* menu = c.Find("menu")) {
                for (std::size_t k = 0; k < menu->Items().size(); ++k) {
                    if (const Value* text = menu->Items()[k].Find("text")) {
                        add(*text, at + "/menu/" + std::to_string(k) + "/text", block, "choice",
                            {});
                    }
                }
            }
            if (const Value* args = c.Find("args")) {
                for (std::size_t k = 0; k < args->Items().size(); ++k) {
                    // Only the object form is taken as a text here; a plain string argument is
                    // left out of the list.
                    if (args->Items()[k].IsObject()) {
                        add(args->Items()[k], at + "/args/" + std::to_string(k), block,
                            "call argument", {});
                    }
                }
            }
        }
    }
    return true;
}

// A second call for the same text replaces the first. The list from Read keeps the old words, as
// only the edit is recorded.
void StoryFileTexts::SetEnglish(const FileText& text, std::string english) {
    edits[text.pointer].english = std::move(english);
}

void StoryFileTexts::SetKey(const FileText& text, std::string key) {
    edits[text.pointer].key = std::move(key);
}

// Changes neither the source nor the edits, so it can be called again after further edits and
// starts from the file as read.
std::string StoryFileTexts::Edited() const {
    struct Splice {
        std::size_t begin;
        std::size_t end;
        std::string with;
    };
    std::vector<Splice> splices;
    for (const auto& [pointer, edit] : edits) {
        const engine::JsonSpan* span = spans.Find(pointer);
        if (!span) {
            continue;
        }
        // Both fragments begin with a comma because they always follow an existing member, at the
        // least "id".
        const std::string english =
            edit.english ? ", \"en\": " + engine::JsonQuoted(*edit.english) : std::string();
        const std::string key = edit.key ? ", \"key\": " + engine::JsonQuoted(*edit.key) : "";
        // With English "Hi", the source "Halo" becomes {"id": "Halo", "en": "Hi"}. The old string
        // is copied with its quotes and escapes, so it needs no quoting again.
        if (span->kind == engine::JsonSpan::Kind::String) {
            // A plain string becomes a text object around the string as written.
            splices.push_back({span->begin, span->end,
                               "{\"id\": " + source.substr(span->begin, span->end - span->begin) +
                                   english + key + "}"});
            continue;
        }
        const engine::JsonSpan* id = spans.Find(pointer + "/id");
        const engine::JsonSpan* en = spans.Find(pointer + "/en");
        const engine::JsonSpan* oldKey = spans.Find(pointer + "/key");
        std::string atEnd; // what goes after the last member
        if (edit.english) {
            if (en) {
                splices.push_back({en->begin, en->end, engine::JsonQuoted(*edit.english)});
            } else if (id && id->end != span->lastMemberEnd) {
                // Puts the English right after "id" when other members follow: {"id": "Halo",
                // "key": "k1"} becomes {"id": "Halo", "en": "Hi", "key": "k1"}.
                splices.push_back({id->end, id->end, english});
            } else {
                // When "id" is the last member, the English and a new key would go in at the same
                // place. Joined in one string they keep their order, which the sort does not
                // promise for two equal insertions.
                atEnd += english;
            }
        }
        if (edit.key) {
            if (oldKey) {
                splices.push_back({oldKey->begin, oldKey->end, engine::JsonQuoted(*edit.key)});
            } else {
                atEnd += key;
            }
        }
        if (!atEnd.empty()) {
            splices.push_back({span->lastMemberEnd, span->lastMemberEnd, atEnd});
        }
    }
    // From the end backwards, so every earlier place still holds; at one place an insertion
    // (empty) goes after a replacement that ends there.
    std::sort(splices.begin(), splices.end(), [](const Splice& a, const Splice& b) {
        return a.begin != b.begin ? a.begin > b.begin : a.end > b.end;
    });
    std::string out = source;
    // With a replacement at 10 to 14 and an insertion at 30, the insertion is made first, so 10 to
    // 14 still names the same characters.
    for (const Splice& s : splices) {
        out.replace(s.begin, s.end - s.begin, s.with);
    }
    return out;
}

} // namespace services::story
