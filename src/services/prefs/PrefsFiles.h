#pragma once
// File-system steps shared by the key file and the database: names for files moved aside
// and making a rename or a new file durable in its directory.

#include <filesystem>
#include <string>

namespace services {

class PrefsFiles {
public:
    // "<file>.damaged-YYYYMMDD-HHMMSS" (UTC), with "-2", "-3"... added when that name, or the
    // name with "-wal" or "-shm" after it, is taken.
    static std::filesystem::path AsideName(const std::filesystem::path& file);

    // Renames from -> to; a missing `from` is not an error.
    static bool MoveIfPresent(const std::filesystem::path& from, const std::filesystem::path& to,
                              std::string& error);

    // A copy of a regular file (not followed if a link) under a new name, only its owner's,
    // on disk when this returns true.
    static bool CopyFile(const std::filesystem::path& from, const std::filesystem::path& to,
                         std::string& error);

    static bool SyncDirectory(const std::filesystem::path& dir);

    // Makes dir (and missing parents); the folder itself is made readable only by its owner.
    // An existing folder is left as it is. False, logged, when it cannot be made.
    static bool MakePrivateDirectory(const std::filesystem::path& dir);
};

} // namespace services
