#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Log.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine {
namespace {

namespace fs = std::filesystem;

struct Store {
    fs::path root;
    std::map<std::string, Sprite, std::less<>> sprites;
    std::map<std::string, AudioClip, std::less<>> clips;
};

Store& TheStore() {
    static Store store;
    return store;
}

std::uint32_t BigEndian32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           p[3];
}

bool ReadPngSize(const fs::path& file, int& width, int& height) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24];
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) {
        return false;
    }
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(signature, signature + 8, header)) {
        return false;
    }
    width = static_cast<int>(BigEndian32(header + 16));
    height = static_cast<int>(BigEndian32(header + 20));
    return true;
}

double ReadWavLength(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    char riff[12];
    if (!in.read(riff, 12) || std::string_view(riff, 4) != "RIFF" ||
        std::string_view(riff + 8, 4) != "WAVE") {
        return 0;
    }
    std::uint32_t byteRate = 0;
    while (in) {
        char id[4];
        std::uint32_t size = 0;
        if (!in.read(id, 4) || !in.read(reinterpret_cast<char*>(&size), 4)) {
            break;
        }
        if (std::string_view(id, 4) == "fmt ") {
            char fmt[16] = {};
            in.read(fmt, std::min<std::uint32_t>(size, 16));
            std::memcpy(&byteRate, fmt + 8, 4);
            if (size > 16) {
                in.seekg(size - 16, std::ios::cur);
            }
        } else if (std::string_view(id, 4) == "data") {
            return byteRate ? static_cast<double>(size) / byteRate : 0;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return 0;
}

std::string NameOf(const fs::path& file, const fs::path& base) {
    fs::path rel = fs::relative(file, base);
    rel.replace_extension();
    return rel.generic_string();
}

void LoadSpriteBorders(Store& store) {
    // sprites/sprites.json: {"ui/panel": {"border": [left, top, right, bottom]}, ...}
    std::ifstream in(store.root / "sprites" / "sprites.json");
    if (!in) {
        return;
    }
    try {
        auto j = nlohmann::json::parse(in);
        for (auto& [name, meta] : j.items()) {
            auto it = store.sprites.find(name);
            if (it != store.sprites.end() && meta.contains("border")) {
                const auto& b = meta["border"];
                if (b.is_array() && b.size() == 4) {
                    it->second.borderLeft = b[0].get<float>();
                    it->second.borderTop = b[1].get<float>();
                    it->second.borderRight = b[2].get<float>();
                    it->second.borderBottom = b[3].get<float>();
                } else {
                    Log::Error("sprites/sprites.json: " + name +
                               ": border must be [left, top, right, bottom]");
                }
            }
        }
    } catch (const std::exception& e) {
        Log::Error("sprites/sprites.json: " + std::string(e.what()));
    }
}

} // namespace

void Resources::SetRoot(const fs::path& contentRoot) {
    Store& store = TheStore();
    store = Store{};
    store.root = contentRoot;
    std::error_code ec;
    const fs::path spriteDir = contentRoot / "sprites";
    if (fs::is_directory(spriteDir, ec)) {
        for (const auto& entry : fs::recursive_directory_iterator(spriteDir, ec)) {
            if (entry.is_regular_file() && entry.path().extension() == ".png") {
                Sprite sprite;
                sprite.name = NameOf(entry.path(), spriteDir);
                sprite.file = entry.path();
                ReadPngSize(entry.path(), sprite.width, sprite.height);
                store.sprites.emplace(sprite.name, std::move(sprite));
            }
        }
    }
    LoadSpriteBorders(store);
    const fs::path soundDir = contentRoot / "sounds";
    if (fs::is_directory(soundDir, ec)) {
        for (const auto& entry : fs::recursive_directory_iterator(soundDir, ec)) {
            const auto ext = entry.path().extension();
            if (entry.is_regular_file() && (ext == ".wav" || ext == ".ogg")) {
                AudioClip clip;
                clip.name = NameOf(entry.path(), soundDir);
                clip.file = entry.path();
                clip.length = ext == ".wav" ? ReadWavLength(entry.path()) : 0;
                store.clips.emplace(clip.name, std::move(clip));
            }
        }
    }
}

const fs::path& Resources::Root() {
    return TheStore().root;
}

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
    if (relative.empty() || relative.find('\0') != std::string_view::npos ||
        relative.find('\\') != std::string_view::npos || relative.front() == '/') {
        return std::nullopt;
    }
    const fs::path rel(relative);
    for (const auto& part : rel) {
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
    if (baseEnd != canonicalBase.end()) {
        return std::nullopt;
    }
    return joined;
}

namespace {

// Reads a file below `base`, refusing paths that would leave it.
std::optional<std::string> ReadConfined(const fs::path& base, std::string_view relative,
                                        std::string_view what) {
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
    text << in.rdbuf();
    return text.str();
}

} // namespace

std::optional<std::string> Resources::LoadText(std::string_view path) {
    return ReadConfined(Root() / "texts", std::string(path) + ".txt", "LoadText");
}

std::optional<std::string> StreamingAssets::ReadText(std::string_view relativePath) {
    return ReadConfined(Resources::Root() / "streaming", relativePath, "StreamingAssets");
}

void StreamingAssets::Load(std::string_view relativePath,
                           std::function<void(std::optional<std::string>)> done) {
    auto text = ReadText(relativePath);
    Engine::Get().Post(
        [done = std::move(done), text = std::move(text)]() mutable { done(std::move(text)); });
}

} // namespace engine
