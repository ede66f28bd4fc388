#pragma once
// Reading a whole file the game was pointed at (a script, a content file) without trusting
// it: a FIFO or device never blocks the read, a folder or other non-regular file is refused,
// and a file beyond `limit` bytes is refused before it is read.

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

class FileRead {
public:
    // False with `error` set ("the file is not a regular file", "the file is larger than
    // 8 MiB", "the file cannot be read: " and the system's reason).
    static bool Whole(const std::filesystem::path& file, std::size_t limit, std::string& out,
                      std::string& error);
    // "8 MiB", "512 KiB", "100 bytes".
    static std::string SizeText(std::size_t bytes);
};

} // namespace engine
