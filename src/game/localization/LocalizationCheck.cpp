#include "game/localization/LocalizationCheck.h"

#include "engine/JsonReader.h"
#include "game/localization/LocalizationTable.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace game {
namespace {

namespace fs = std::filesystem;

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
    return std::any_of(text.begin(), text.end(), [](unsigned char c) { return std::isalpha(c); });
}

struct Files {
    std::map<std::string, std::set<std::string>> keys; // file name -> keys
};

class Walker {
public:
    Walker(const std::string& file, const Files& files, std::vector<std::string>& findings)
        : file(file), files(files), findings(findings) {}

    void Object(const engine::Value& node, const std::string& pointer) {
        if (!node.IsObject()) {
            return;
        }
        if (const engine::Value* components = node.Find("components");
            components && components->IsArray()) {
            Components(*components, pointer + "/components");
        }
        if (const engine::Value* children = node.Find("children");
            children && children->IsArray()) {
            for (std::size_t i = 0; i < children->Items().size(); ++i) {
                Object(children->Items()[i], pointer + "/children/" + std::to_string(i));
            }
        }
    }

private:
    void Components(const engine::Value& list, const std::string& pointer) {
        const engine::Value* text = nullptr;
        std::string textPointer;
        const engine::Value* key = nullptr;
        std::string keyPointer;
        bool marked = false;
        for (std::size_t i = 0; i < list.Items().size(); ++i) {
            const engine::Value& component = list.Items()[i];
            const engine::Value* type = component.IsObject() ? component.Find("type") : nullptr;
            if (!type || !type->IsString()) {
                continue;
            }
            const std::string at = pointer + "/" + std::to_string(i);
            if (type->AsString() == "Text") {
                text = component.Find("text");
                textPointer = at + "/text";
            } else if (type->AsString() == "LocalizedText") {
                key = component.Find("key");
                keyPointer = at + "/key";
            } else if (type->AsString() == "FilledByCode") {
                marked = true;
            }
        }
        if (key) {
            const std::string name = key->IsString() ? key->AsString() : std::string();
            for (const auto& [fileName, known] : files.keys) {
                if (!known.contains(name)) {
                    findings.push_back(file + ": " + keyPointer + ": the key \"" + name +
                                       "\" is missing from " + fileName);
                }
            }
            return;
        }
        if (text && text->IsString() && HasWords(text->AsString()) && !marked) {
            findings.push_back(file + ": " + textPointer + ": the label \"" + text->AsString() +
                               "\" has no localization key (or FilledByCode when the code "
                               "writes it)");
        }
    }

    const std::string& file;
    const Files& files;
    std::vector<std::string>& findings;
};

void WalkContentFile(const fs::path& path, const std::string& name, const Files& files,
                     std::vector<std::string>& findings) {
    const std::optional<std::string> text = ReadFile(path);
    engine::Value root;
    engine::JsonError error;
    if (!text || !engine::JsonReader::Read(*text, root, error)) {
        return; // the content loader reports unreadable content files as errors
    }
    Walker walker(name, files, findings);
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
        auto& keys = files.keys[name];
        for (const auto& [key, value] : table.items) {
            keys.insert(key);
        }
    }
    std::vector<std::pair<std::string, fs::path>> contentFiles;
    for (const char* folder : {"scenes", "templates"}) {
        const fs::path root = contentDir / folder;
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(root, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_regular_file() && it->path().extension() == ".json") {
                contentFiles.emplace_back(fs::relative(it->path(), contentDir).generic_string(),
                                          it->path());
            }
        }
    }
    std::sort(contentFiles.begin(), contentFiles.end());
    for (const auto& [name, path] : contentFiles) {
        WalkContentFile(path, name, files, findings);
    }
    return findings;
}

} // namespace game
