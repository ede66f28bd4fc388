#pragma once
// The purchase service's own file in the data folder, store-transactions.json: the
// transactions the game has not confirmed yet, the non-consumables bought, and a serial that
// only grows. It is replaced whole and atomically (a temporary file, fsync, rename, fsync of
// the folder), so a crash leaves the old file or the new one, never a mix.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace services::iap {

struct HeldTransaction {
    enum class State { Approved, Deferred };
    std::string id;
    std::string productId;
    State state = State::Approved;

    bool operator==(const HeldTransaction&) const = default;
};

struct TransactionRecord {
    std::uint64_t serial = 0; // transactions ever made on this install
    std::vector<HeldTransaction> held;
    std::vector<std::string> owned; // non-consumables, for restore

    bool operator==(const TransactionRecord&) const = default;
};

class TransactionFile {
public:
    static constexpr const char* fileName = "store-transactions.json";

    explicit TransactionFile(std::filesystem::path dataDir);

    // The record on disk; an empty one when there is no file. A file that cannot be read as a
    // record is moved aside (store-transactions.json.damaged-...) with an error line, and the
    // record starts empty. Temporary files left by a crash are removed.
    TransactionRecord Load();
    // False, with an error line, when the record could not be made durable; the old file then
    // stays as it was.
    bool Save(const TransactionRecord& record);

    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path dir;
    std::filesystem::path path;
};

} // namespace services::iap
