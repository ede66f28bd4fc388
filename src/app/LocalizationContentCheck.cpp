// `kisah --check` also reports the interface texts: a localization file that cannot be read, a
// label's key missing from either file, and a label with words but no key or FilledByCode.
#include "app/ContentCheck.h"
#include "game/localization/LocalizationCheck.h"

namespace app {
namespace {

void CheckInterfaceTexts(const engine::ContentStore&, const std::filesystem::path& contentDir,
                         CheckFindings& findings) {
    for (std::string& text : game::CheckLocalization(contentDir)) {
        findings.push_back(
            services::story::Finding{services::story::Finding::Level::Warning, std::move(text)});
    }
}

const bool registered = AddContentCheck(CheckInterfaceTexts);

} // namespace
} // namespace app
