// `kisah --check` reads every picture and sound in full: a PNG whose header is sound and whose
// image data is damaged passes the start's header check and would show a button without its
// face in the window.
#include "app/ContentCheck.h"
#include "engine/ContentFiles.h"

#ifdef KISAH_HAVE_SDL
#include "backend/sdl/AssetDecode.h"
#endif

namespace app {
namespace {

using engine::ContentFiles;
using services::story::Finding;

#ifdef KISAH_HAVE_SDL
void DecodeAll(const std::filesystem::path& contentDir, const std::string& folder,
               std::string_view extension, bool (*decode)(const std::string&, std::string&),
               const char* what, CheckFindings& findings) {
    std::vector<std::string> refused; // the start has refused these by name already
    for (const auto& file : ContentFiles::Find(contentDir, contentDir / folder, {extension},
                                               ContentFiles::Depth::Tree, refused)) {
        std::string error;
        if (!decode(file.path.string(), error)) {
            findings.push_back(
                Finding{Finding::Level::Error, ContentFiles::Display(file.path, contentDir) + ": " +
                                                   what + " cannot be read in full: " + error});
        }
    }
}

void CheckAssetsDecode(const engine::ContentStore&, const std::filesystem::path& contentDir,
                       CheckFindings& findings) {
    DecodeAll(contentDir, "sprites", ".png", backend::DecodePng, "the image", findings);
    DecodeAll(contentDir, "sounds", ".wav", backend::DecodeWav, "the sound", findings);
}

const bool assetsDecoded = AddContentCheck(CheckAssetsDecode);
#endif

} // namespace
} // namespace app
