#pragma once
// A content folder in a fresh temporary directory, for targets that feed the loader. Its
// folder is named "content", so loader errors read "content/scenes/fuzz.json: ...". Sprites
// and sounds are stubs of the shipped ones (same names, only their headers), so content may
// name them and indexing stays cheap.

#include <filesystem>
#include <string>
#include <string_view>

namespace fuzzing {

class ContentFolder {
public:
    ContentFolder();
    ~ContentFolder();
    ContentFolder(const ContentFolder&) = delete;
    ContentFolder& operator=(const ContentFolder&) = delete;

    const std::filesystem::path& Root() const { return root; }
    // Writes `text` at `relative` below the root (folders made as needed).
    void Put(const std::string& relative, std::string_view text) const;
    void Remove(const std::string& relative) const;

private:
    std::filesystem::path base;
    std::filesystem::path root;
};

} // namespace fuzzing
