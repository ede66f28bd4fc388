/*
 * Indexes the sprites and sounds below a content folder into one store shared by the whole
 * program, and reads text files from that folder on request. SetRoot fills the store in a fixed
 * order: picture names, their borders, the sounds, then the picture sizes; sprite and clip lookups
 * afterwards search memory only. Content faults do not stop the indexing but gather as lines of
 * text in the store. Text reads go to the disk when called, and their paths must first pass
 * Confine.
 */
#include "engine/Assets.h"
#include "engine/ContentFiles.h"
#include "engine/ContentLimits.h"
#include "engine/ContentLoader.h"
#include "engine/Engine.h"
#include "engine/FileRead.h"
#include "engine/JsonReader.h"
#include "engine/Log.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

namespace engine {
namespace {

namespace fs = std::filesystem;

// IndexNames replaces the whole of it. The maps compare with std::less<> so that a string_view can
// be looked up without building a string.
struct Store {
    fs::path root;
    std::map<std::string, Sprite, std::less<>> sprites;
    std::map<std::string, AudioClip, std::less<>> clips;
    std::vector<std::string> problems; // content errors found while indexing, in file order
    std::size_t pictureProblems = 0;   // how many of them, first, are the pictures'
};

// Built on the first call, so it is ready even if a static initialiser in another file asks for
// it.
Store& TheStore() {
    static Store store;
    return store;
}

// As content errors name files: from the content folder's own name on.
std::string Display(const fs::path& file, const fs::path& root) {
    return ContentFiles::Display(file, root);
}

// sprites/sprites.json: {"ui/panel": {"border": [left, top, right, bottom]}, ...}
void LoadSpriteBorders(Store& store) {
    const fs::path file = store.root / "sprites" / "sprites.json";
    const std::string refusal = ContentFiles::CheckNamed(store.root, file);
    // The borders file is optional: without it the sprites keep the borders they start with and
    // nothing is reported.
    if (refusal == ContentFiles::missing) {
        return;
    }
    const std::string display = Display(file, store.root);
    if (!refusal.empty()) {
        store.problems.push_back(display + ": " + refusal);
        return;
    }
    Value json;
    std::string error;
    if (!ContentLoader::ParseJsonFile(file, display, json, error)) {
        store.problems.push_back(error);
        return;
    }
    if (!json.IsObject()) {
        store.problems.push_back(display + ": expected an object of sprite names");
        return;
    }
    // Entries are matched against sprites already in the store, so the picture search must have
    // run. A bad entry is reported and skipped; the others still apply.
    for (const auto& [name, meta] : json.GetMembers()) {
        const std::string where = display + ": /" + JsonReader::PointerToken(name);
        auto it = store.sprites.find(name);
        if (it == store.sprites.end()) {
            store.problems.push_back(where + ": no sprite is named \"" + name + "\"");
            continue;
        }
        const Value* border = meta.IsObject() ? meta.Find("border") : nullptr;
        // The member count must be exactly what "border" accounts for: {"border": [...]} and {}
        // pass, while {"size": 1} (1 member, 0 expected) and a border with a second key (2, 1
        // expected) are refused.
        if (!meta.IsObject() || meta.GetMembers().size() != (border ? 1u : 0u)) {
            store.problems.push_back(where + ": expected {\"border\": [left, top, right, bottom]}");
            continue;
        }
        if (!border) {
            continue;
        }
        const auto& b = border->Items();
        // The count of 4 also guards the b[0] to b[3] reads below. ReadPictureHeaders has not run
        // yet in this index, so the numbers are held to the general limit, not to the picture's
        // own size.
        const bool fits = border->IsArray() && b.size() == 4 &&
                          std::all_of(b.begin(), b.end(), [](const Value& v) {
                              return v.IsNumber() && v.AsDouble() >= 0 &&
                                     v.AsDouble() <= ContentLimits::maxImageSide;
                          });
        if (!fits) {
            store.problems.push_back(where +
                                     "/border: expected [left, top, right, bottom], numbers from "
                                     "0 to " +
                                     std::to_string(ContentLimits::maxImageSide));
            continue;
        }
        it->second.borderLeft = static_cast<float>(b[0].AsDouble());
        it->second.borderTop = static_cast<float>(b[1].AsDouble());
        it->second.borderRight = static_cast<float>(b[2].AsDouble());
        it->second.borderBottom = static_cast<float>(b[3].AsDouble());
    }
}

} // namespace

void Resources::SetRoot(const fs::path& contentRoot) {
    IndexNames(contentRoot);
    ReadPictureHeaders();
}

// Needs the sprites and the pictureProblems mark that IndexNames leaves, and should run once per
// index, since a second run would report the same failures again. A sprite whose header fails
// stays in the store and can still be found.
void Resources::ReadPictureHeaders() {
    Store& store = TheStore();
    std::vector<std::string> problems;
    for (auto& [name, sprite] : store.sprites) {
        std::string error;
        if (!AssetHeaders::ReadPng(sprite.file, sprite.width, sprite.height, error)) {
            problems.push_back(Display(sprite.file, store.root) + ": " + error);
        }
    }
    // Among the pictures' other problems, sorted, as when they were read with the index: the
    // same report every run.
    const auto end = store.problems.begin() + static_cast<std::ptrdiff_t>(store.pictureProblems);
    // With 2 picture problems and 3 later ones, 1 new failure goes in at position 2, the mark
    // becomes 3 and only those first 3 are sorted. The insert may invalidate iterators, so the
    // sort asks for begin() afresh.
    store.problems.insert(end, problems.begin(), problems.end());
    store.pictureProblems += problems.size();
    std::sort(store.problems.begin(),
              store.problems.begin() + static_cast<std::ptrdiff_t>(store.pictureProblems));
}

void Resources::IndexNames(const fs::path& contentRoot) {
    Store& store = TheStore();
    // Drops the previous index, so pointers to sprites and clips handed out earlier must not be
    // used after this.
    store = Store{};
    store.root = contentRoot;
    const fs::path spriteDir = contentRoot / "sprites";
    for (const ContentFile& file : ContentFiles::Find(contentRoot, spriteDir, {".png"},
                                                      ContentFiles::Depth::Tree, store.problems)) {
        Sprite sprite;
        sprite.name = ContentFiles::NameOf(file);
        sprite.file = file.path;
        // The key is copied from the name before the sprite is moved into the entry. If a name
        // repeats, the first sprite stays.
        store.sprites.emplace(sprite.name, std::move(sprite));
    }
    std::sort(store.problems.begin(), store.problems.end()); // the same report every run
    // Only the picture search has reported so far, so the size marks where its problems end. It
    // must be taken before the borders and sounds add theirs.
    store.pictureProblems = store.problems.size();
    LoadSpriteBorders(store);
    const fs::path soundDir = contentRoot / "sounds";
    for (const ContentFile& file : ContentFiles::Find(contentRoot, soundDir, {".wav", ".ogg"},
                                                      ContentFiles::Depth::Tree, store.problems)) {
        if (file.path.extension() != ".wav") {
            // The game's mixer plays WAV only: an OGG clip would load as silence.
            store.problems.push_back(Display(file.path, contentRoot) +
                                     ": only WAV sounds are played; convert it to WAV");
            continue;
        }
        AudioClip clip;
        clip.name = ContentFiles::NameOf(file);
        clip.file = file.path;
        std::string error;
        // An unreadable header is reported, but the clip is stored all the same, unlike an OGG
        // file, which FindClip will not know.
        if (!AssetHeaders::ReadWav(file.path, clip.length, error)) {
            store.problems.push_back(Display(file.path, contentRoot) + ": " + error);
        }
        store.clips.emplace(clip.name, std::move(clip));
    }
}

const std::vector<std::string>& Resources::Problems() {
    return TheStore().problems;
}

const fs::path& Resources::Root() {
    return TheStore().root;
}

// Null for an unknown name. Map entries do not move, so the pointer holds until the next
// IndexNames.
const Sprite* Resources::FindSprite(std::string_view name) {
    auto& sprites = TheStore().sprites;
    auto it = sprites.find(name);
    return it == sprites.end() ? nullptr : &it->second;
}

std::vector<const Sprite*> Resources::LoadAllSprites(std::string_view folder) {
    std::string prefix(folder);
    while (!prefix.empty() && prefix.back() == '/') {
        prefix.pop_back();
    }
    std::vector<const Sprite*> found;
    if (prefix.find("..") != std::string::npos) {
        Log::Error("LoadAllSprites: refused folder \"" + prefix + "\"");
        return found;
    }
    // The closing slash keeps the match to whole folder names: "ui" and "ui//" both become "ui/",
    // which takes "ui/panel" and "ui/icons/star" but not "ui2/panel". An empty folder becomes "/",
    // which "ui/panel" does not match.
    prefix += '/';
    // The map is ordered by name, so the result is in a stable order.
    for (const auto& [name, sprite] : TheStore().sprites) {
        if (name.starts_with(prefix)) {
            found.push_back(&sprite);
        }
    }
    return found;
}

const AudioClip* Resources::FindClip(std::string_view name) {
    auto& clips = TheStore().clips;
    auto it = clips.find(name);
    return it == clips.end() ? nullptr : &it->second;
}

std::optional<fs::path> Resources::Confine(const fs::path& base, std::string_view relative) {
    // The empty test comes first because front() needs a character. A leading slash is refused
    // because joining an absolute path would discard the base.
    if (relative.empty() || relative.find('\0') != std::string_view::npos ||
        relative.find('\\') != std::string_view::npos || relative.front() == '/') {
        return std::nullopt;
    }
    const fs::path rel(relative);
    for (const auto& part : rel) {
        // Compares whole parts, so "a..b" is accepted while "a/../b" is refused, even though it
        // would end up inside the base.
        if (part == "..") {
            return std::nullopt;
        }
    }
    std::error_code ec;
    const fs::path canonicalBase = fs::weakly_canonical(base, ec);
    const fs::path joined = fs::weakly_canonical(base / rel, ec);
    if (ec) {
        return std::nullopt;
    }
    // A symbolic link inside the root must not lead out of it either.
    auto [baseEnd, joinedIt] =
        std::mismatch(canonicalBase.begin(), canonicalBase.end(), joined.begin(), joined.end());
    // The base must be used up part by part: /c/texts against /c/texts/a.txt passes, while
    // /c/texts2/a.txt differs at the second folder and is refused, which a plain string prefix
    // would let through.
    if (baseEnd != canonicalBase.end()) {
        return std::nullopt;
    }
    return joined;
}

namespace {

// Reads a file below `base`, refusing paths that would leave it.
std::optional<std::string> ReadConfined(const fs::path& base, std::string_view relative,
                                        std::string_view what) {
    // A refused path is logged; a file that does not open gives an empty result silently, so
    // callers cannot tell the two apart.
    auto file = Resources::Confine(base, relative);
    if (!file) {
        Log::Error(std::string(what) + ": refused path \"" + std::string(relative) + "\"");
        return std::nullopt;
    }
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file adds no characters and still returns an empty string, not nullopt.
    text << in.rdbuf();
    return text.str();
}

} // namespace

std::optional<std::string> Resources::LoadText(std::string_view path) {
    // The extension is added before the check, so the path that Confine judges is the one opened.
    return ReadConfined(Root() / "texts", std::string(path) + ".txt", "LoadText");
}

std::optional<std::string> StreamingAssets::ReadText(std::string_view relativePath) {
    return ReadConfined(Resources::Root() / "streaming", relativePath, "StreamingAssets");
}

void StreamingAssets::Load(std::string_view relativePath,
                           std::function<void(std::optional<std::string>)> done) {
    // The file is read here, during the call; only the callback is put off through Post. The view
    // therefore need not outlive the call, and done receives nullopt if the read failed.
    auto text = ReadText(relativePath);
    Engine::Get().Post(
        [done = std::move(done), text = std::move(text)]() mutable { done(std::move(text)); });
}

} // namespace engine
