#pragma once
// The translators' round trip through gettext PO files, one per story:
//   `kisah --export-texts DIR` writes DIR/<story>.po: each line, choice and text argument
//   with msgctxt its line id (its JSON pointer until it has one), msgid the Indonesian form,
//   msgstr the English, and the block and speaker as comments;
//   `kisah --import-texts DIR` writes the translations of DIR/*.po back into the story files,
//   changing only the English forms that differ. A PO file that breaks the format, names a
//   story or a text the content lacks, or translates an Indonesian text that has changed is
//   refused, and then nothing is written; every problem is named with its file and line.
// Exit 0, or 2 on a refusal or bad content.

#include <filesystem>
#include <ostream>

namespace app {

int RunExportTexts(const std::filesystem::path& contentDir, const std::filesystem::path& dir,
                   std::ostream& out, std::ostream& err);
int RunImportTexts(const std::filesystem::path& contentDir, const std::filesystem::path& dir,
                   std::ostream& out, std::ostream& err);

} // namespace app
