/*
 * Compares the label texts in the content with the keys of the two localization files and returns
 * what it finds as lines of text. CheckLocalization first gathers the keys of each language, then
 * walks the JSON of scenes and templates in sorted order. A Walker descends each object tree and
 * carries a JSON pointer along, which names the place in a finding. Where a template copy
 * overrides a label's words, the walker looks up the original label through Templates, whose cache
 * serves the whole run.
 */
#include "game/localization/LocalizationCheck.h"

#include "engine/JsonReader.h"
#include "game/localization/LocalizationTable.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace game {
namespace {

namespace fs = std::filesystem;

// An empty file gives an empty text; nullopt means that the file could not be opened.
std::optional<std::string> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Words are what a language changes; digits, signs and arrows ("x5", "#2", "▲") are not.
bool HasWords(const std::string& text) {
    // The parameter is unsigned char because isalpha is undefined for the negative values that
    // UTF-8 bytes can have as plain char. In the default "C" locale the bytes of a sign such as
    // "▲" do not count as letters.
    return std::any_of(text.begin(), text.end(), [](unsigned char c) { return std::isalpha(c); });
}

// A language file that could not be read or parsed has no entry here, so no key is reported as
// missing from it.
struct Files {
    std::map<std::string, std::set<std::string>> keys; // file name -> keys
};

// What one object's components say of its label.
struct Label {
    // Points into the JSON tree given to ReadLabel, as `key` does, so that tree must outlive the
    // label. Null when the component or its member is absent.
    const engine::Value* text = nullptr;
    std::string textPointer;
    const engine::Value* key = nullptr;
    std::string keyPointer;
    bool marked = false; // FilledByCode
};

// The components may come in any order. If a type occurs twice, the later component replaces what
// the earlier one gave.
Label ReadLabel(const engine::Value& node, const std::string& pointer) {
    Label label;
    const engine::Value* list = node.Find("components");
    if (!list) {
        return label;
    }
    for (std::size_t i = 0; i < list->Items().size(); ++i) {
        const engine::Value& component = list->Items()[i];
        const engine::Value* type = component.IsObject() ? component.Find("type") : nullptr;
        if (!type || !type->IsString()) {
            continue;
        }
        const std::string at = pointer + "/components/" + std::to_string(i);
        if (type->AsString() == "Text") {
            label.text = component.Find("text");
            label.textPointer = at + "/text";
        } else if (type->AsString() == "LocalizedText") {
            label.key = component.Find("key");
            label.keyPointer = at + "/key";
        } else if (type->AsString() == "FilledByCode") {
            label.marked = true;
        }
    }
    return label;
}

std::string PointerStep(const std::string& name) {
    std::string step;
    for (const char c : name) {
        step += c == '~' ? "~0" : (c == '/' ? "~1" : std::string(1, c));
    }
    return step;
}

// The templates' object trees, read once each, to see the labels a copy's "set" writes to.
class Templates {
public:
    explicit Templates(const fs::path& contentDir) : root(contentDir / "templates") {}

    // The object at `path` ("Panel/Title", "" for the root) of a copy of `name`; a step onto a
    // copy inside the template goes on in that copy's template. Null when there is none.
    const engine::Value* Find(const std::string& name, const std::string& path, int depth = 0) {
        const engine::Value* object = Root(name);
        std::size_t start = 0;
        while (object && start < path.size() && depth < 32) {
            // For "Panel/Title" the first round has end 5, the step "Panel" and the next start 6.
            // The second finds no "/", so min turns npos into the size, 11; the step is "Title",
            // and start 12 ends the loop.
            const std::size_t end = std::min(path.find('/', start), path.size());
            const std::string step = path.substr(start, end - start);
            start = end + 1;
            const engine::Value* found = nullptr;
            // When siblings share a name, the first one is taken.
            for (const engine::Value& child : Children(*object)) {
                if (NameOf(child, depth) == step) {
                    found = &child;
                    break;
                }
            }
            object = found ? Resolved(*found, depth + 1) : nullptr;
            ++depth;
        }
        return object;
    }

private:
    // Loads a template at its first use and keeps the outcome, failure included, so a broken file
    // is not read again. Find and NameOf hold pointers into one tree while another is being
    // loaded; this works because std::map does not move its elements when it grows.
    const engine::Value* Root(const std::string& name) {
        auto it = trees.find(name);
        if (it == trees.end()) {
            engine::Value tree;
            engine::JsonError error;
            const std::optional<std::string> text = ReadFile(root / (name + ".json"));
            const bool read = text && engine::JsonReader::Read(*text, tree, error);
            it = trees
                     .emplace(name,
                              read ? std::optional<engine::Value>(std::move(tree)) : std::nullopt)
                     .first;
        }
        return it->second ? &*it->second : nullptr;
    }

    // A copy stands for its template's root.
    const engine::Value* Resolved(const engine::Value& node, int depth) {
        const engine::Value* copied = node.Find("template");
        if (!copied || !copied->IsString() || depth > 32) {
            return &node;
        }
        return Root(copied->AsString());
    }

    // A copy without a name of its own goes by the name of its template's root. An object with
    // neither gives an empty text.
    std::string NameOf(const engine::Value& node, int depth) {
        if (const engine::Value* name = node.Find("name"); name && name->IsString()) {
            return name->AsString();
        }
        const engine::Value* resolved = Resolved(node, depth + 1);
        const engine::Value* name =
            resolved && resolved != &node ? resolved->Find("name") : nullptr;
        return name && name->IsString() ? name->AsString() : std::string();
    }

    // The result is a reference, so the case without children needs a vector that outlives the
    // call.
    static const std::vector<engine::Value>& Children(const engine::Value& node) {
        static const std::vector<engine::Value> none;
        const engine::Value* children = node.Find("children");
        return children ? children->Items() : none;
    }

    fs::path root;
    std::map<std::string, std::optional<engine::Value>> trees;
};

// Holds references to all it is given, so the file name, the key sets, the template cache and the
// list of findings must outlive it.
class Walker {
public:
    Walker(const std::string& file, const Files& files, Templates& templates,
           std::vector<std::string>& findings)
        : file(file), files(files), templates(templates), findings(findings) {}

    // Reports an object's own label first, then its children, then the overrides it sets as a
    // copy. A node that is not an object is passed over.
    void Object(const engine::Value& node, const std::string& pointer) {
        if (!node.IsObject()) {
            return;
        }
        Components(node, pointer);
        if (const engine::Value* children = node.Find("children");
            children && children->IsArray()) {
            for (std::size_t i = 0; i < children->Items().size(); ++i) {
                Object(children->Items()[i], pointer + "/children/" + std::to_string(i));
            }
        }
        Copy(node, pointer);
    }

private:
    void Components(const engine::Value& node, const std::string& pointer) {
        const Label label = ReadLabel(node, pointer);
        // With a key present only the key is checked; neither the words nor the mark matter then.
        if (label.key) {
            Key(*label.key, label.keyPointer);
            return;
        }
        if (label.text && label.text->IsString() && HasWords(label.text->AsString()) &&
            !label.marked) {
            findings.push_back(file + ": " + label.textPointer + ": the label \"" +
                               label.text->AsString() +
                               "\" has no localization key (or FilledByCode when the code "
                               "writes it)");
        }
    }

    // A copy that sets a label's words needs a key of its own for them, unless the code
    // writes that label anyway: the template's key would show the template's English.
    void Copy(const engine::Value& node, const std::string& pointer) {
        const engine::Value* name = node.Find("template");
        const engine::Value* set = node.Find("set");
        if (!name || !name->IsString() || !set || !set->IsObject()) {
            return;
        }
        for (const auto& [field, value] : set->GetMembers()) {
            const std::size_t at = field.find('@');
            if (at == std::string::npos) {
                continue;
            }
            const std::string path = field.substr(0, at);
            const std::string target = field.substr(at + 1);
            const std::string where = pointer + "/set/" + PointerStep(field);
            // A key set by the copy must be known to the language files like any other, whether or
            // not words are set beside it.
            if (target == "LocalizedText.key") {
                Key(value, where);
                continue;
            }
            // Words that come with a key of their own are done here: that key is checked in its
            // own round of the loop, whichever of the two fields comes first.
            if (target != "Text.text" || !value.IsString() || !HasWords(value.AsString()) ||
                set->Find(path + "@LocalizedText.key")) {
                continue;
            }
            const engine::Value* object = templates.Find(name->AsString(), path);
            if (!object) {
                continue; // the content loader reports a path the template does not have
            }
            // Only the values are used below, not the pointer texts, so an empty pointer will do.
            const Label label = ReadLabel(*object, "");
            if (label.marked) {
                continue;
            }
            // Words repeated unchanged still fit the template's key. If the template says "Main"
            // under a key, a copy may set "Main" again, but "Mulai" is reported.
            const bool templateWords =
                label.text && label.text->IsString() && label.text->AsString() == value.AsString();
            if (label.key && templateWords) {
                continue;
            }
            if (label.key) {
                findings.push_back(file + ": " + where + ": the label \"" + value.AsString() +
                                   "\" keeps the template's key \"" + label.key->AsString() +
                                   "\"; set " + path + "@LocalizedText.key beside it");
            } else {
                findings.push_back(file + ": " + where + ": the label \"" + value.AsString() +
                                   "\" has no localization key (the template's label has none "
                                   "to set)");
            }
        }
    }

    // Adds a finding for each language file that lacks the key, so a key absent from both gives
    // two. A key that is not a string is looked up as an empty name.
    void Key(const engine::Value& key, const std::string& pointer) {
        const std::string name = key.IsString() ? key.AsString() : std::string();
        for (const auto& [fileName, known] : files.keys) {
            if (!known.contains(name)) {
                findings.push_back(file + ": " + pointer + ": the key \"" + name +
                                   "\" is missing from " + fileName);
            }
        }
    }

    const std::string& file;
    const Files& files;
    Templates& templates;
    std::vector<std::string>& findings;
};

void WalkContentFile(const fs::path& path, const std::string& name, const Files& files,
                     Templates& templates, std::vector<std::string>& findings) {
    const std::optional<std::string> text = ReadFile(path);
    engine::Value root;
    engine::JsonError error;
    if (!text || !engine::JsonReader::Read(*text, root, error)) {
        return; // the content loader reports unreadable content files as errors
    }
    Walker walker(name, files, templates, findings);
    // The "objects" array decides how the file is read, not the folder it came from.
    if (const engine::Value* objects = root.Find("objects"); objects && objects->IsArray()) {
        for (std::size_t i = 0; i < objects->Items().size(); ++i) {
            walker.Object(objects->Items()[i], "/objects/" + std::to_string(i));
        }
    } else {
        walker.Object(root, ""); // a template is one object tree
    }
}

} // namespace

std::vector<std::string> CheckLocalization(const fs::path& contentDir) {
    std::vector<std::string> findings;
    Files files;
    for (const char* name : {"localizedText_id.json", "localizedText_en.json"}) {
        const fs::path path = contentDir / "streaming" / name;
        const std::optional<std::string> text = ReadFile(path);
        const std::string shown = "streaming/" + std::string(name);
        if (!text) {
            findings.push_back(shown + ": /: cannot be read");
            continue;
        }
        const LocalizationTable table = ParseLocalizationFile(shown, *text);
        if (!table.error.empty()) {
            findings.push_back(table.error);
            continue;
        }
        // This creates the set even when the file has no entries. Such a file counts as read, so
        // every key used by a label is reported as missing from it.
        auto& keys = files.keys[name];
        for (const auto& [key, value] : table.items) {
            keys.insert(key);
        }
    }
    std::vector<std::pair<std::string, fs::path>> contentFiles;
    for (const char* folder : {"scenes", "templates"}) {
        const fs::path root = contentDir / folder;
        // With an error code the iterator does not throw when it is made or advanced: a missing
        // folder skips the loop, and an error on the way ends the walk of that folder but keeps
        // the files found so far.
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(root, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_regular_file() && it->path().extension() == ".json") {
                contentFiles.emplace_back(fs::relative(it->path(), contentDir).generic_string(),
                                          it->path());
            }
        }
    }
    // Directory iteration promises no order; sorting by name gives the findings the same order in
    // each run.
    std::sort(contentFiles.begin(), contentFiles.end());
    Templates templates(contentDir);
    for (const auto& [name, path] : contentFiles) {
        WalkContentFile(path, name, files, templates, findings);
    }
    return findings;
}

} // namespace game
