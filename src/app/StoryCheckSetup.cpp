/*
 * Gathers from the loaded content what the story check measures a story against: prices, the cast,
 * the room for texts and the level rule of each episode. The constructor reads the configuration
 * and the cast, and MeasurePanels builds the two text fitters from the story screen's template.
 * For then bundles these into a context for one story, finding its episode by the story's name. It
 * copies the fitters as they are at that moment, so MeasurePanels has to run before it for texts
 * to be measured. Problems with the content itself go into the findings list.
 */
#include "app/StoryCheckSetup.h"

#include "engine/Blueprints.h"
#include "engine/ContentLoader.h"
#include "engine/LoadContext.h"
#include "engine/Reflection.h"
#include "engine/ui/LabelFit.h"
#include "engine/ui/Layout.h"
#include "game/episodes/EpisodeRules.h"
#include "game/episodes/GameController.h"

namespace app {

using services::story::Command;
using services::story::LevelRule;

namespace {

// The side story sits after the 32 episode scenes.
constexpr int sideStoryEpisode = game::EpisodeRules::episodeSceneCount;
// Past the threshold table the endings record the last level (success) and the one below it.
constexpr int lastLevel = game::EpisodeRules::thresholds.back();

// The shipped configuration record, as the holder in the content sets it: the prices of the
// story items are read from it.
const engine::Value* FindConfig(const engine::ObjectBlueprint& object) {
    // Depth first, an object's own components before its children. A ConfigController without a
    // "config" field ends the search below this object with null, and the caller goes on to the
    // next sibling.
    for (const auto& component : object.components) {
        if (component.type && component.type->name == "ConfigController") {
            return component.fields.Find("config");
        }
    }
    for (const auto& child : object.children) {
        if (const engine::Value* found = FindConfig(child)) {
            return found;
        }
    }
    return nullptr;
}

// The first template that holds a configuration wins. Fields it does not set keep the defaults of
// GameConfig, and so does the whole record when no template has one or the type is not registered.
game::GameConfig ShippedConfig(const engine::ContentStore& content) {
    game::GameConfig config;
    const engine::TypeInfo* record = engine::TypeRegistry::Find("GameConfig");
    for (const auto& [name, blueprint] : content.templates) {
        const engine::Value* fields = FindConfig(blueprint);
        if (!fields || !record) {
            continue;
        }
        // Checked when the content was read; only the known fields are taken here.
        for (const auto& [field, value] : fields->GetMembers()) {
            // Names the record does not know are skipped; the others are written straight into the
            // matching member of config through the reflected type.
            if (const engine::FieldInfo* info = record->FindField(field)) {
                engine::LoadContext ctx;
                info->type->Assign(info->access(&config), value, ctx);
            }
        }
        break;
    }
    return config;
}

std::optional<int> PriceOf(const Command& command, const game::GameConfig& config) {
    const auto* call = command.Find<services::story::op::Call>();
    if (!call) {
        return std::nullopt;
    }
    // A price can be told only from a single integer argument. Any other shape gives no price,
    // which is different from a price of 0.
    if (call->arguments.size() != 1 || !call->arguments[0].value.IsInt()) {
        return std::nullopt;
    }
    const int given = static_cast<int>(call->arguments[0].value.AsInt());
    // The two calls read their argument differently: for coins it goes through CoinPrice with the
    // shipped configuration, for diamonds it is the price itself.
    if (call->callName == "GameController.CoinUse") {
        return game::GameController::CoinPrice(given, config);
    }
    if (call->callName == "GameController.DiamondUse") {
        return given;
    }
    return std::nullopt;
}

const engine::ComponentBlueprint* FindComponent(const engine::ObjectBlueprint& object,
                                                std::string_view type) {
    for (const auto& component : object.components) {
        if (component.type && component.type->name == type) {
            return &component;
        }
    }
    for (const auto& child : object.children) {
        if (const auto* found = FindComponent(child, type)) {
            return found;
        }
    }
    return nullptr;
}

// A field that is missing or not a string comes back as an empty string, so callers cannot tell
// these cases from an empty reference.
std::string Field(const engine::ComponentBlueprint& component, const char* name) {
    const engine::Value* v = component.fields.Find(name);
    return v && v->IsString() ? v->AsString() : std::string();
}

// "takes 5 lines; the say panel shows 4 (34 px in 604x174)". The window draws with the font
// and headless runs (the scenarios) with the estimate; a text passes when it fits by both, so
// it shows on one page wherever it plays.
std::function<std::string(const std::string&)> Fitter(const engine::LabelRoom& room,
                                                      std::string what) {
    return [room, what = std::move(what)](const std::string& text) -> std::string {
        const engine::LabelFit font = engine::FitLabel(text, room);
        const engine::LabelFit estimate = engine::FitLabel(text, room, engine::Measures::Estimate);
        if (font.fits && estimate.fits) {
            return {};
        }
        // When both measures fail, the font's result is the one reported. The estimate is shown
        // only if it alone fails, and the message then adds "in headless runs".
        const engine::LabelFit& fit = font.fits ? estimate : font;
        auto size = [](float v) { return std::to_string(static_cast<int>(v)); };
        return "takes " + std::to_string(fit.lines) + " lines" +
               (font.fits ? " in headless runs" : "") + "; " + what + " shows " +
               std::to_string(fit.room) + " (" + std::to_string(room.fontSize) + " px in " +
               size(room.width) + "x" + size(room.height) + ")";
    };
}

} // namespace

// Only the first template with a StoryPanels component is measured. If there is none, both fitters
// stay as they were and no finding is added.
void StoryCheckSetup::MeasurePanels(const engine::ContentStore& content,
                                    std::vector<services::story::Finding>& findings) {
    for (const auto& [name, blueprint] : content.templates) {
        const engine::ComponentBlueprint* panels = FindComponent(blueprint, "StoryPanels");
        if (!panels) {
            continue;
        }
        const engine::Rect canvas = engine::Layout::Canvas();
        // Paths of the component's references start below the template's root.
        const auto say =
            engine::FindLabelRoom(content, blueprint, Field(*panels, "lineText"), canvas);
        const auto choiceArea =
            engine::FindObjectRect(content, blueprint, Field(*panels, "choicePanel"), canvas);
        const engine::ObjectBlueprint* button =
            content.FindTemplate(Field(*panels, "choiceTemplate"));
        // The button is a template of its own, so its label is laid out inside the choice panel's
        // rectangle. Without the template or the panel there is no room to measure.
        const auto choice = button && choiceArea
                                ? engine::FirstLabelRoom(content, *button, *choiceArea)
                                : std::nullopt;
        if (say) {
            sayFit = Fitter(*say, "the say panel");
        }
        if (choice) {
            choiceFit = Fitter(*choice, "its button");
        }
        // One finding covers both labels; when both are missing it names the say panel. A fitter
        // that could be built stays set either way.
        if (!say || !choice) {
            findings.push_back({services::story::Finding::Level::Warning,
                                blueprint.file + ": " + panels->pointer + ": the story screen's " +
                                    (say ? "choice button" : "say panel") +
                                    " has no label to measure story texts against"});
        }
        return;
    }
}

StoryCheckSetup::StoryCheckSetup(const engine::ContentStore& content,
                                 const std::filesystem::path& contentDir,
                                 std::vector<services::story::Finding>& findings)
    : config(ShippedConfig(content)) {
    const std::filesystem::path file = contentDir / "cast.json";
    const std::string display = contentDir.filename().generic_string() + "/cast.json";
    std::error_code ec;
    // The error code overload does not throw, so a path that cannot be queried is reported like a
    // missing cast, as a warning. A file that is there but does not parse is an error.
    if (!std::filesystem::exists(file, ec)) {
        findings.push_back({services::story::Finding::Level::Warning,
                            display + ": there is no cast: the speakers go unchecked"});
        return;
    }
    engine::Value json;
    std::string error;
    if (!engine::ContentLoader::ParseJsonFile(file.string(), display, json, error)) {
        findings.push_back({services::story::Finding::Level::Error, error});
        return;
    }
    services::story::ContentEnvironment env(content);
    hasCast = cast.Read(json, display, env, findings);
    // A folder of pictures must be one of the sprites' folders.
    for (const auto& member : cast.Members()) {
        for (const std::string& picture : member.pictures) {
            if (picture.ends_with("/*") &&
                !std::filesystem::is_directory(
                    contentDir / "sprites" / picture.substr(0, picture.size() - 2), ec)) {
                findings.push_back({services::story::Finding::Level::Error,
                                    display + ": /speakers/" + member.name +
                                        "/pictures: no sprite folder \"" +
                                        picture.substr(0, picture.size() - 2) + "\""});
            }
        }
    }
}

// Goes by the call's name alone. A payment whose argument is not a single integer still counts
// here, although PriceOf gives no price for it.
bool StoryCheckSetup::IsPayment(const Command& command) {
    const auto* call = command.Find<services::story::op::Call>();
    return call && (call->callName == "GameController.CoinUse" ||
                    call->callName == "GameController.DiamondUse");
}

std::optional<int> StoryCheckSetup::EpisodeOfScene(const std::string& scene) {
    // Episodes count from 0, and the fallback scene takes the number just after the last of them.
    // Any other name has no episode, and For then leaves the levels unset.
    for (int k = 0; k < game::EpisodeRules::episodeSceneCount; ++k) {
        if (game::EpisodeRules::SceneOfEpisode(k) == scene) {
            return k;
        }
    }
    if (scene == game::EpisodeRules::fallbackScene) {
        return sideStoryEpisode;
    }
    return std::nullopt;
}

std::optional<LevelRule> StoryCheckSetup::LevelsOf(int episode) {
    const auto& thresholds = game::EpisodeRules::thresholds;
    // Has to come before the threshold tests: the side story's number passes the range check below
    // and would otherwise be treated as a main episode.
    if (episode == sideStoryEpisode) {
        return LevelRule{1, 1, 1}; // its own tiny romance: it opens no main episode
    }
    if (episode < 0 || episode > sideStoryEpisode) {
        return std::nullopt;
    }
    // From here on the table has no entry for the episode. With a last threshold of 40, say, the
    // rule is {39, 40, 39}.
    if (episode >= static_cast<int>(thresholds.size())) {
        return LevelRule{lastLevel - 1, lastLevel, lastLevel - 1};
    }
    const int opens = game::EpisodeRules::ThresholdOf(episode);
    // The index is in range because negative and too large episodes have returned above. If the
    // episode opens at 9 and its entry is 12, the rule is {9, 12, 11}.
    const int next = thresholds[static_cast<std::size_t>(episode)];
    return LevelRule{opens, next, next - 1};
}

services::story::StoryCheckContext StoryCheckSetup::For(const services::story::Story& story) const {
    services::story::StoryCheckContext context;
    context.episodeOfName = EpisodeOfScene(story.name);
    if (context.episodeOfName) {
        context.levels = LevelsOf(*context.episodeOfName);
    }
    // The context points at this object's cast, and the price function below captures this object,
    // so the setup must outlive every context it hands out and stay at the same address.
    context.cast = hasCast ? &cast : nullptr;
    context.priceOf = [this](const Command& call) { return PriceOf(call, config); };
    context.sayFit = sayFit;
    context.choiceFit = choiceFit;
    return context;
}

} // namespace app
