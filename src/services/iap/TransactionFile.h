#pragma once
// The purchase service's own file in the data folder, store-transactions.json: the
// transactions the game has not confirmed yet, the non-consumables bought, and a serial that
// only grows. It is replaced whole and atomically (a temporary file, fsync, rename, fsync of
// the folder), so a crash leaves the old file or the new one, never a mix; the generation it
// replaces is kept as store-transactions.json.previous, for a file damaged later.
//
// Every transaction and every non-consumable in it carries a signature (a MAC, libsodium
// crypto_auth) under the store's own secret of this install, store.key (kept like the
// preference key: 64 hex digits, readable only by its owner) or a key from a setting. The
// store hands on only what it issued and signed; a record edited by hand is set aside.

#include "services/prefs/PrefsCipher.h"

#include <cstdint>
#include <filesystem>
#include <optional>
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
    static constexpr const char* previousSuffix = ".previous";
    static constexpr const char* keyFileName = "store.key";

    // keyHex: the store's secret from a setting (64 hex digits); without it the key file in
    // dataDir is read, or made on the first start.
    explicit TransactionFile(std::filesystem::path dataDir,
                             std::optional<std::string> keyHex = std::nullopt);
    ~TransactionFile();
    TransactionFile(const TransactionFile&) = delete;
    TransactionFile& operator=(const TransactionFile&) = delete;
    TransactionFile(TransactionFile&&) = default;
    TransactionFile& operator=(TransactionFile&&) = default;

    // The record on disk; an empty one when there is no file. A file that cannot be read as a
    // record is moved aside (store-transactions.json.damaged-...) with an error line, and the
    // previous generation is read in its place. Records that the store did not issue or whose
    // signature does not hold are left out, with a warning, and the file as it was is kept
    // aside. Records of the unsigned earlier format are accepted, and signed, only on the
    // start that makes the store's key. Temporary files left by a crash are removed.
    TransactionRecord Load();
    // False, with an error line, when the record could not be made durable (or there is no
    // key to sign it with); the old file then stays as it was.
    bool Save(const TransactionRecord& record);

    const std::filesystem::path& Path() const { return path; }

private:
    bool ReadyKey();
    std::optional<TransactionRecord> Read(const std::filesystem::path& file, bool damagedGoesAside);

    std::filesystem::path dir;
    std::filesystem::path path;
    std::optional<std::string> keyHex;
    std::optional<PrefsCipher::Key> key;
    bool keyIsNew = false;
};

} // namespace services::iap
