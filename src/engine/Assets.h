#pragma once
// Assets that content names: sprites, audio clips, templates. The resource store finds them
// under the content root; every path is confined to that root.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Sprite {
    std::string name; // path below sprites/ without extension: "ui/button"
    std::filesystem::path file;
    int width = 0;
    int height = 0;
    // Nine-slice borders in source pixels (left, top, right, bottom); all 0 for a plain sprite.
    float borderLeft = 0, borderTop = 0, borderRight = 0, borderBottom = 0;
    bool IsSliced() const {
        return borderLeft > 0 || borderTop > 0 || borderRight > 0 || borderBottom > 0;
    }
};

struct AudioClip {
    std::string name; // path below sounds/ without extension: "music/menu"
    std::filesystem::path file;
    double length = 0; // seconds, 0 when unknown
    // A sound made while the game runs (the reading voice): a whole WAV file in memory, and no
    // file. Its name is its own, so the mixer keeps it apart from every other.
    std::shared_ptr<const std::string> wav;
};

// A named template that code copies (Instantiate).
struct TemplateRef {
    std::string name;
    explicit operator bool() const { return !name.empty(); }
};

class Resources {
public:
    // Indexes sprites/ and sounds/ below the root; texts are read on demand.
    // Reads only what the check needs (PNG and WAV headers and sizes, sprites.json); an
    // asset that breaks a limit of ContentLimits.h, or cannot be what its name says, is a
    // content problem, which ContentLoader::Load reports for this root.
    static void SetRoot(const std::filesystem::path& contentRoot);
    // The same without opening the pictures: names and files only, their sizes 0 until
    // ReadPictureHeaders (the window's start reads the headers after its first picture).
    static void IndexNames(const std::filesystem::path& contentRoot);
    // Reads every picture's size from its header; a bad one goes to Problems. Changes no
    // entry but the sizes, so FindSprite may run meanwhile on another thread.
    static void ReadPictureHeaders();
    static const std::filesystem::path& Root();
    // "sprites/ui/big.png: declares 40000x40000 pixels; ...", in the order found.
    static const std::vector<std::string>& Problems();

    static const Sprite* FindSprite(std::string_view name);
    // Every sprite under a folder of sprites/ (and its subfolders), ordered by name.
    static std::vector<const Sprite*> LoadAllSprites(std::string_view folder);
    static const AudioClip* FindClip(std::string_view name);
    // A text resource below texts/ ("ClueAnswers/scene1" reads texts/ClueAnswers/scene1.txt).
    static std::optional<std::string> LoadText(std::string_view path);

    // `relative` joined to `base`, or nothing when it would leave `base` (absolute paths,
    // "..", NUL bytes, backslashes).
    static std::optional<std::filesystem::path> Confine(const std::filesystem::path& base,
                                                        std::string_view relative);
};

// The streaming-assets folder (streaming/ below the content root), read through a loader
// that answers on the main thread in a later frame, as a URL loader would.
class StreamingAssets {
public:
    static std::optional<std::string> ReadText(std::string_view relativePath);
    static void Load(std::string_view relativePath,
                     std::function<void(std::optional<std::string>)> done);
};

} // namespace engine
