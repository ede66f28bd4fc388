// `kisah --check` measures every keyed label of the content in both languages, as the window
// draws it (LabelFit): a text that takes more lines than its rectangle holds (or, unwrapped,
// is wider than it), and a text that comes closer to the edge of the plate it sits on (the
// nearest image at or above the label: a button, a title plate, a panel) than a text of its
// size can stand: one em at each side, a quarter of one above and below. Scenes are measured
// as laid out on the canvas, following template copies and what their "set" changes; the
// templates no scene copies (dialogs, the code's templates) as placed on the canvas.
#include "app/ContentCheck.h"
#include "engine/Blueprints.h"
#include "engine/Reflection.h"
#include "engine/ui/LabelFit.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "game/localization/LocalizationTable.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace app {
namespace {

namespace fs = std::filesystem;
using Table = std::map<std::string, std::string, std::less<>>;

Table ReadTable(const fs::path& contentDir, const char* name) {
    std::ifstream in(contentDir / "streaming" / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    Table table;
    for (auto& [key, value] : game::ParseLocalizationFile(name, text.str()).items) {
        table[key] = value;
    }
    return table;
}

// A copy's "set", seen from the objects below it: their paths start at the copy's root.
struct Scope {
    const engine::Value* overrides;
    std::string path; // of the object being walked, from the copy's root ("" for the root)
};

struct Walker {
    const engine::ContentStore& content;
    const Table& indonesian;
    const Table& english;
    std::set<std::string> reported;
    CheckFindings& findings;

    // The value "set" gives the field on the object, the outermost copy winning; else null.
    const engine::Value* Override(const std::vector<Scope>& scopes, std::string_view type,
                                  std::string_view field) const {
        for (const Scope& scope : scopes) {
            const std::string key = scope.path + "@" + std::string(type) + "." + std::string(field);
            if (const engine::Value* value = scope.overrides->Find(key)) {
                return value;
            }
        }
        return nullptr;
    }

    static const engine::ComponentBlueprint* Component(const engine::ObjectBlueprint& object,
                                                       std::string_view type) {
        for (const auto& component : object.components) {
            if (component.type && component.type->name == type) {
                return &component;
            }
        }
        return nullptr;
    }

    const engine::Value* Field(const engine::ComponentBlueprint* component,
                               const std::vector<Scope>& scopes, std::string_view type,
                               std::string_view field) const {
        if (const engine::Value* set = Override(scopes, type, field)) {
            return set;
        }
        return component ? component->fields.Find(field) : nullptr;
    }

    void Walk(const engine::ObjectBlueprint& given, const engine::Rect& parent,
              std::vector<Scope> scopes, const std::string& path, const std::string& file,
              std::optional<std::pair<std::string, engine::Rect>> plate, int depth) {
        if (depth > 48) {
            return;
        }
        // A copy stands for its template's root, with the copy's own layout and name.
        const engine::ObjectBlueprint* object = &given;
        engine::RectTransform rect = given.rect;
        std::string name = given.name;
        for (int hops = 0; !object->templateName.empty() && hops < 16; ++hops) {
            const engine::ObjectBlueprint* copied = content.FindTemplate(object->templateName);
            if (!copied) {
                break;
            }
            // The outer copy's "set" is applied last: it is looked up first.
            scopes.push_back({&object->overrides, ""});
            if (!object->hasRect) {
                rect = copied->rect;
            }
            if (!object->hasName) {
                name = copied->name;
            }
            object = copied;
        }
        const std::string here = path.empty() ? name : path + "/" + name;
        const engine::Rect placed = engine::Layout::Place(parent, rect);
        if (const auto* image = Component(*object, "Image")) {
            const engine::Value* sprite = Field(image, scopes, "Image", "sprite");
            if (sprite && sprite->IsString() && !sprite->AsString().empty()) {
                plate = std::make_pair(here, placed);
            }
        }
        const auto* text = Component(*object, "Text");
        const auto* keyed = Component(*object, "LocalizedText");
        if (text && keyed) {
            const engine::Value* key = Field(keyed, scopes, "LocalizedText", "key");
            if (key && key->IsString() && !key->AsString().empty()) {
                // A template's label is told once, where it is first copied, unless another
                // copy lays it out otherwise.
                const std::string source =
                    scopes.empty() ? file : object->file + ": " + scopes.back().path;
                Measure(*text, scopes, key->AsString(), placed, here, file, source, plate);
            }
        }
        for (const auto& child : object->children) {
            std::vector<Scope> inner = scopes;
            const std::string childName =
                child.hasName || child.templateName.empty() ? child.name : std::string();
            for (Scope& scope : inner) {
                // Names of copies without their own name are the template root's: resolved
                // on the way down, so the scope path is completed there.
                scope.path = scope.path.empty() ? childName : scope.path + "/" + childName;
            }
            WalkChild(child, placed, std::move(inner), here, file, plate, depth + 1);
        }
    }

    // The scopes' paths need the child's name, which a nameless copy takes from its template.
    void WalkChild(const engine::ObjectBlueprint& child, const engine::Rect& parent,
                   std::vector<Scope> scopes, const std::string& path, const std::string& file,
                   const std::optional<std::pair<std::string, engine::Rect>>& plate, int depth) {
        if (!child.hasName && !child.templateName.empty()) {
            if (const auto* copied = content.FindTemplate(child.templateName)) {
                for (Scope& scope : scopes) {
                    scope.path += copied->name;
                }
            }
        }
        Walk(child, parent, std::move(scopes), path, file, plate, depth);
    }

    void Measure(const engine::ComponentBlueprint& text, const std::vector<Scope>& scopes,
                 const std::string& key, const engine::Rect& rect, const std::string& path,
                 const std::string& file, const std::string& source,
                 const std::optional<std::pair<std::string, engine::Rect>>& plate) {
        const engine::Text defaults;
        engine::LabelRoom room{rect.width, rect.height, defaults.fontSize, defaults.bold,
                               defaults.wrap};
        if (const auto* v = Field(&text, scopes, "Text", "fontSize"); v && v->IsNumber()) {
            room.fontSize = static_cast<int>(v->AsInt());
        }
        if (const auto* v = Field(&text, scopes, "Text", "bold"); v && v->IsBool()) {
            room.bold = v->AsBool();
        }
        if (const auto* v = Field(&text, scopes, "Text", "wrap"); v && v->IsBool()) {
            room.wrap = v->AsBool();
        }
        std::string alignment = "MiddleCenter";
        if (const auto* v = Field(&text, scopes, "Text", "alignment"); v && v->IsString()) {
            alignment = v->AsString();
        }
        std::string authored;
        if (const auto* v = Field(&text, scopes, "Text", "text"); v && v->IsString()) {
            authored = v->AsString();
        }
        for (const auto& [language, table] :
             {std::pair{"Indonesian", &indonesian}, std::pair{"English", &english}}) {
            const auto found = table->find(key);
            const std::string words =
                found != table->end() && !found->second.empty() ? found->second : authored;
            if (words.empty()) {
                continue;
            }
            const std::string problem = Problem(words, room, alignment, rect, plate);
            if (problem.empty()) {
                continue;
            }
            std::string line = file + ": " + path + ": \"" + key + "\" in " + language + " (\"" +
                               words + "\") " + problem;
            if (reported.insert(source + key + language + problem).second) {
                findings.push_back({services::story::Finding::Level::Warning, std::move(line)});
            }
        }
    }

    static std::string Whole(float v) { return std::to_string(static_cast<int>(std::lround(v))); }

    static std::string Problem(const std::string& words, const engine::LabelRoom& room,
                               const std::string& alignment, const engine::Rect& rect,
                               const std::optional<std::pair<std::string, engine::Rect>>& plate) {
        const engine::LabelFit fit = engine::FitLabel(words, room);
        const std::string box = " (" + std::to_string(room.fontSize) + " px in " +
                                Whole(room.width) + "x" + Whole(room.height) + ")";
        if (!fit.fits) {
            if (fit.lines > fit.room) {
                return "takes " + std::to_string(fit.lines) + " lines; its label holds " +
                       std::to_string(fit.room) + box;
            }
            return "is " + Whole(fit.widest) + " wide; its label is " + Whole(room.width) + box;
        }
        if (!plate) {
            return {};
        }
        engine::Text scratch;
        scratch.fontSize = room.fontSize;
        scratch.bold = room.bold;
        const float height = static_cast<float>(fit.lines) * scratch.LineHeight();
        float left = rect.x + (rect.width - fit.widest) / 2;
        if (alignment.ends_with("Left")) {
            left = rect.x;
        } else if (alignment.ends_with("Right")) {
            left = rect.x + rect.width - fit.widest;
        }
        float top = rect.y + (rect.height - height) / 2;
        if (alignment.starts_with("Upper")) {
            top = rect.y;
        } else if (alignment.starts_with("Lower")) {
            top = rect.y + rect.height - height;
        }
        const engine::Rect& p = plate->second;
        const float across = std::min(left - p.x, p.x + p.width - (left + fit.widest));
        const float down = std::min(top - p.y, p.y + p.height - (top + height));
        const auto em = static_cast<float>(room.fontSize);
        const std::string plateText =
            " of its plate " + plate->first + " (" + Whole(p.width) + "x" + Whole(p.height) + ")";
        if (across < em - 0.5f) {
            return "comes within " + Whole(std::max(across, 0.0f)) + " of the sides" + plateText +
                   "; a " + std::to_string(room.fontSize) + " px text needs " + Whole(em);
        }
        if (down < em / 4 - 0.5f) {
            return "comes within " + Whole(std::max(down, 0.0f)) + " of the top or bottom" +
                   plateText + "; a " + std::to_string(room.fontSize) + " px text needs " +
                   Whole(em / 4);
        }
        return {};
    }
};

void CollectCopies(const engine::ObjectBlueprint& object, std::set<std::string>& copied) {
    if (!object.templateName.empty()) {
        copied.insert(object.templateName);
    }
    for (const auto& child : object.children) {
        CollectCopies(child, copied);
    }
}

void MeasureKeyedLabels(const engine::ContentStore& content, const fs::path& contentDir,
                        CheckFindings& findings) {
    const Table indonesian = ReadTable(contentDir, "localizedText_id.json");
    const Table english = ReadTable(contentDir, "localizedText_en.json");
    Walker walker{content, indonesian, english, {}, findings};
    const engine::Rect canvas = engine::Layout::Canvas();
    std::set<std::string> copied;
    for (const auto& scene : content.scenes) {
        for (const auto& root : scene.roots) {
            CollectCopies(root, copied);
        }
    }
    for (const auto& [name, blueprint] : content.templates) {
        for (const auto& child : blueprint.children) {
            CollectCopies(child, copied);
        }
    }
    for (const auto& scene : content.scenes) {
        for (const auto& root : scene.roots) {
            std::vector<Scope> none;
            walker.WalkChild(root, canvas, none, "", scene.file, std::nullopt, 0);
        }
    }
    for (const auto& [name, blueprint] : content.templates) {
        if (!copied.contains(name)) {
            walker.Walk(blueprint, canvas, {}, "", blueprint.file, std::nullopt, 0);
        }
    }
}

const bool registered = AddContentCheck(MeasureKeyedLabels);

} // namespace
} // namespace app
