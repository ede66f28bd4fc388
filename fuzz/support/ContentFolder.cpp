/*
 * Builds a throwaway content tree on disk and deletes it when its owner goes away. The constructor
 * makes a unique temporary directory, lays out the folders below it and fills the sprite and sound
 * folders with copies from the shipped content. After that, Put and Remove change single files
 * under the root, so one tree can serve many inputs. The object holds only paths; the state that
 * changes is on disk.
 */
#include "support/ContentFolder.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <vector>

#ifndef KISAH_CONTENT_DIR
#define KISAH_CONTENT_DIR "content"
#endif

namespace fuzzing {
namespace {

namespace fs = std::filesystem;

// Indexing reads a PNG's header and a WAV's chunk headers, and checks that a WAV holds the
// samples it declares: PNGs are cut to their first bytes, sounds kept whole.
constexpr std::size_t stubBytes = 256;

// A missing source folder is passed over, leaving the target without stubs. Paths below `from` are
// kept, so from/ui/a.png becomes to/ui/a.png.
void CopyStubs(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    if (!fs::is_directory(from, ec)) {
        return;
    }
    for (const auto& entry : fs::recursive_directory_iterator(from, ec)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        const fs::path target = to / fs::relative(entry.path(), from);
        fs::create_directories(target.parent_path());
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<char> bytes(stubBytes);
        // sprites.json and sounds are read whole; images only by their headers.
        const bool whole =
            entry.path().extension() == ".json" || entry.path().extension() == ".wav";
        if (whole) {
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        } else {
            in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            // A file shorter than the buffer keeps its own length: 100 bytes read give a stub of
            // 100, not 256 padded with zeros.
            bytes.resize(static_cast<std::size_t>(in.gcount()));
        }
        std::ofstream(target, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
}

} // namespace

ContentFolder::ContentFolder() {
    std::string pattern = (fs::temp_directory_path() / "kisah-fuzz-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable string, and `pattern` holds the
    // real path only afterwards.
    if (!::mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot make a temporary directory");
    }
    base = pattern;
    root = base / "content";
    fs::create_directories(root / "scenes");
    fs::create_directories(root / "templates");
    fs::create_directories(root / "animations" / "clips");
    fs::create_directories(root / "animations" / "controllers");
    const fs::path shipped = KISAH_CONTENT_DIR;
    CopyStubs(shipped / "sprites", root / "sprites");
    CopyStubs(shipped / "sounds", root / "sounds");
}

ContentFolder::~ContentFolder() {
    // The error_code overload reports a failed removal without throwing, which would end the
    // program from a destructor.
    std::error_code ec;
    fs::remove_all(base, ec);
}

void ContentFolder::Put(const std::string& relative, std::string_view text) const {
    const fs::path file = root / relative;
    fs::create_directories(file.parent_path());
    // Truncation keeps the tail of a longer earlier text from surviving behind a shorter one.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void ContentFolder::Remove(const std::string& relative) const {
    // Removing a file that is not there is no error.
    std::error_code ec;
    fs::remove(root / relative, ec);
}

} // namespace fuzzing
