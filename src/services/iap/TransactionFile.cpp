/*
 * Keeps the store's transaction record on disk as signed JSON, with the generation before it as a
 * fallback. Load reads the file, falls back to the previous generation when it is missing or
 * damaged, checks each entry's signature, and hands back only the entries that pass. Save signs
 * every entry afresh, writes a temporary file and renames it into place. Both first need ReadyKey,
 * which obtains the signing key once and keeps it for the object's life. File-level trouble is
 * reported through the log and an empty or partial record, not by exceptions from the reading
 * code.
 */
#include "services/iap/TransactionFile.h"

#include "engine/FileRead.h"
#include "engine/Log.h"
#include "services/prefs/PrefsFiles.h"
#include "services/prefs/PrefsKeyFile.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

namespace services::iap {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// 1: unsigned records, written before the store signed them. 2: every record signed.
constexpr int formatVersion = 2;
constexpr int unsignedFormat = 1;
constexpr const char* temporarySuffix = ".tmp";
// Far more than any install's record; a larger file is not one.
constexpr std::size_t maxFileBytes = 1u << 20;

// These words go into the file and into the signed message. Changing one makes existing signatures
// fail and Parse reject existing files.
std::string StateName(HeldTransaction::State state) {
    return state == HeldTransaction::State::Approved ? "approved" : "deferred";
}

// The file as it was written, signatures beside the records they sign ("" where none).
struct Parsed {
    int format = formatVersion;
    TransactionRecord record;
    // Runs parallel to record.held, as ownedSignatures does to record.owned: index i in one
    // belongs to index i in the other, and Verify relies on equal lengths.
    std::vector<std::string> heldSignatures;
    std::vector<std::string> ownedSignatures;
};

// Checks shape only and throws on the first thing that does not fit, so one bad entry makes the
// whole file count as damaged. Signatures and ids are judged later by Verify, which refuses
// entries one by one.
Parsed Parse(const std::string& text) {
    const json doc = json::parse(text); // throws on malformed text
    // A document that is not an object, or has no format, gets 0 and is refused by the test below.
    const int format = doc.is_object() ? doc.value("format", 0) : 0;
    if (format != formatVersion && format != unsignedFormat) {
        throw std::runtime_error("not a transaction record of format 1 or 2");
    }
    Parsed parsed;
    parsed.format = format;
    TransactionRecord& record = parsed.record;
    record.serial = doc.at("serial").get<std::uint64_t>();
    for (const auto& item : doc.at("transactions")) {
        HeldTransaction held;
        held.id = item.at("id").get<std::string>();
        held.productId = item.at("product").get<std::string>();
        const std::string state = item.at("state").get<std::string>();
        if (state == "approved") {
            held.state = HeldTransaction::State::Approved;
        } else if (state == "deferred") {
            held.state = HeldTransaction::State::Deferred;
        } else {
            throw std::runtime_error("unknown transaction state \"" + state + "\"");
        }
        if (held.id.empty()) {
            throw std::runtime_error("a transaction without an id");
        }
        record.held.push_back(std::move(held));
        parsed.heldSignatures.push_back(item.value("signature", ""));
    }
    for (const auto& item : doc.at("owned")) {
        // An owned entry is either an object with a signature or a bare product id. The bare form
        // gets an empty signature, which keeps the two lists the same length and cannot verify in
        // format 2.
        if (item.is_object()) {
            record.owned.push_back(item.at("product").get<std::string>());
            parsed.ownedSignatures.push_back(item.value("signature", ""));
        } else {
            record.owned.push_back(item.get<std::string>());
            parsed.ownedSignatures.emplace_back();
        }
    }
    return parsed;
}

// Each field with its length before it, so no two records sign the same bytes.
void Append(std::string& message, std::string_view field) {
    // Without the lengths, the fields "ab", "c" and "a", "bc" would both sign as "abc". The eight
    // size bytes are in the machine's own byte order, so a signature holds only on machines that
    // share it.
    const std::uint64_t size = field.size();
    message.append(reinterpret_cast<const char*>(&size), sizeof size);
    message.append(field);
}

std::string Signed(std::string_view kind, std::initializer_list<std::string_view> fields) {
    // The prefix and the kind are part of the signed bytes, so a signature made for an owned
    // product cannot pass for a transaction. Altering either one invalidates the signatures
    // already on disk.
    std::string message = "kisah store record 1";
    Append(message, kind);
    for (std::string_view field : fields) {
        Append(message, field);
    }
    return message;
}

std::string HeldMessage(const HeldTransaction& held) {
    // The state is signed along with the ids, so changing "deferred" to "approved" in the file
    // breaks the signature.
    return Signed("transaction", {held.id, held.productId, StateName(held.state)});
}

std::string OwnedMessage(const std::string& productId) {
    return Signed("owned", {productId});
}

std::string Sign(const std::string& message, const PrefsCipher::Key& key) {
    unsigned char mac[crypto_auth_BYTES];
    crypto_auth(mac, reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                key.data());
    char hex[2 * crypto_auth_BYTES + 1];
    sodium_bin2hex(hex, sizeof hex, mac, sizeof mac);
    return hex;
}

bool Verifies(const std::string& message, const std::string& signature,
              const PrefsCipher::Key& key) {
    unsigned char mac[crypto_auth_BYTES];
    std::size_t length = 0;
    // The length is tested first, so an empty signature ends here: the MAC is 32 bytes and needs
    // exactly 64 hex digits. The decoded length is checked as well, since decoding can stop early
    // at a character that is not hex.
    if (signature.size() != 2 * crypto_auth_BYTES ||
        sodium_hex2bin(mac, sizeof mac, signature.data(), signature.size(), nullptr, &length,
                       nullptr) != 0 ||
        length != sizeof mac) {
        return false;
    }
    return crypto_auth_verify(mac, reinterpret_cast<const unsigned char*>(message.data()),
                              message.size(), key.data()) == 0;
}

// The store's ids: "T", the serial (six digits or more), "-", eight hex digits.
std::optional<std::uint64_t> IssuedSerial(const std::string& id) {
    const std::size_t dash = id.find('-');
    if (id.size() < 2 || id[0] != 'T' || dash == std::string::npos || dash < 7 ||
        id.size() != dash + 9) {
        return std::nullopt;
    }
    std::uint64_t serial = 0;
    const char* first = id.data() + 1;
    const char* last = id.data() + dash;
    const auto [end, error] = std::from_chars(first, last, serial);
    // A serial too large for 64 bits sets error, and a stray character before the dash leaves end
    // short of last.
    if (error != std::errc() || end != last) {
        return std::nullopt;
    }
    for (std::size_t i = dash + 1; i < id.size(); ++i) {
        if (std::isxdigit(static_cast<unsigned char>(id[i])) == 0) {
            return std::nullopt;
        }
    }
    return serial;
}

// What a file holds that the store may hand on, and why the rest may not be.
struct Verified {
    TransactionRecord record;
    std::vector<std::string> refused;
};

// Copies over the entries that pass and describes the others in refused, keeping their order.
// acceptUnsigned counts only for a format 1 file; in format 2 each entry stands or falls by its
// signature.
Verified Verify(const Parsed& parsed, const PrefsCipher::Key& key, bool acceptUnsigned) {
    Verified out;
    out.record.serial = parsed.record.serial;
    const bool signedFormat = parsed.format != unsignedFormat;
    auto signatureHolds = [&](const std::string& message, const std::string& signature) {
        return signedFormat ? Verifies(message, signature, key) : acceptUnsigned;
    };
    for (std::size_t i = 0; i < parsed.record.held.size(); ++i) {
        const HeldTransaction& held = parsed.record.held[i];
        const auto serial = IssuedSerial(held.id);
        std::string why;
        // Serials start at 1 and the file's own serial is the highest one given out. With serial
        // 5, T000005 can pass, while T000000 and T000006 are refused.
        if (!serial || *serial == 0 || *serial > parsed.record.serial) {
            // Compares with accepted entries only, so a copy refused for its signature does not
            // block a later one with the same id that verifies.
            why = "not an id this store issued";
        } else if (std::any_of(out.record.held.begin(), out.record.held.end(),
                               [&](const HeldTransaction& h) { return h.id == held.id; })) {
            why = "a second copy";
        } else if (!signatureHolds(HeldMessage(held), parsed.heldSignatures[i])) {
            why = signedFormat ? "its signature does not hold" : "unsigned";
        }
        if (why.empty()) {
            out.record.held.push_back(held);
        } else {
            out.refused.push_back("transaction \"" + held.id + "\" (" + why + ")");
        }
    }
    for (std::size_t i = 0; i < parsed.record.owned.size(); ++i) {
        const std::string& productId = parsed.record.owned[i];
        if (signatureHolds(OwnedMessage(productId), parsed.ownedSignatures[i])) {
            out.record.owned.push_back(productId);
        } else {
            out.refused.push_back("bought \"" + productId + "\" (" +
                                  (signedFormat ? "its signature does not hold" : "unsigned") +
                                  ")");
        }
    }
    return out;
}

// Writes the current format whatever the record was read from, and signs each entry again. This is
// how an accepted format 1 record becomes a signed one.
std::string Print(const TransactionRecord& record, const PrefsCipher::Key& key) {
    json doc = {{"format", formatVersion}, {"serial", record.serial}};
    doc["transactions"] = json::array();
    for (const auto& held : record.held) {
        doc["transactions"].push_back({{"id", held.id},
                                       {"product", held.productId},
                                       {"state", StateName(held.state)},
                                       {"signature", Sign(HeldMessage(held), key)}});
    }
    doc["owned"] = json::array();
    for (const auto& productId : record.owned) {
        doc["owned"].push_back(
            {{"product", productId}, {"signature", Sign(OwnedMessage(productId), key)}});
    }
    return doc.dump(1) + "\n";
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        // write may take only part of the text, so the loop goes on from done. An interrupted call
        // is repeated and not counted as a failure.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A new file of the owner's alone, on disk when this returns true.
bool WriteNewFile(const std::string& file, const std::string& text, int extraFlags) {
    // extraFlags decides what happens to an existing file: Save passes O_TRUNC to reuse its
    // temporary name, and Load passes O_EXCL so that a kept copy cannot overwrite another file.
    const int fd =
        ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | extraFlags, 0600);
    if (fd < 0) {
        return false;
    }
    // The umask only removes bits: make the mode exact, private to the owner.
    bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && WriteAll(fd, text) && ::fsync(fd) == 0;
    const int saved = errno;
    // close stands first in the expression so that the descriptor is released even when an earlier
    // step failed.
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        errno = saved;
    }
    return ok;
}

// Missing and Damaged are kept apart because a first start has no file and is no error, while a
// damaged one is logged and moved aside. text stays filled after a successful read so that Load
// can keep a copy of the exact bytes.
struct Reading {
    enum class Kind { Missing, Read, Damaged };
    Kind kind = Kind::Missing;
    std::string text;
    Parsed parsed;
    std::string reason;
};

// Read without trusting what is there: a FIFO or a link in its place must neither hang the
// start nor lead elsewhere; either counts as damaged.
Reading ReadRecordFile(const fs::path& file) {
    Reading reading;
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(file, ec);
    if (!fs::exists(status)) {
        return reading;
    }
    try {
        if (!fs::is_regular_file(status)) {
            throw std::runtime_error("not a regular file");
        }
        std::string readError;
        if (!engine::FileRead::Whole(file, maxFileBytes, reading.text, readError)) {
            throw std::runtime_error(readError);
        }
        reading.parsed = Parse(reading.text);
        // Set only after Parse has returned, so Read means that parsed is complete.
        reading.kind = Reading::Kind::Read;
    } catch (const std::exception& error) {
        reading.kind = Reading::Kind::Damaged;
        reading.reason = error.what();
    }
    return reading;
}

} // namespace

TransactionFile::TransactionFile(fs::path dataDir, std::optional<std::string> keyHex)
    : dir(std::move(dataDir)), path(dir / fileName), keyHex(std::move(keyHex)) {}

// Wipes the key in both forms before the memory is given back. sodium_memzero is used because a
// plain memset just before destruction may be optimized away.
TransactionFile::~TransactionFile() {
    if (key) {
        sodium_memzero(key->data(), key->size());
    }
    if (keyHex) {
        sodium_memzero(keyHex->data(), keyHex->size());
    }
}

// Gets the key on the first call and returns at once on later ones. A key from the setting takes
// precedence, and a malformed one fails here without turning to the key file, so records are not
// signed with a different key unnoticed.
bool TransactionFile::ReadyKey() {
    if (key) {
        return true;
    }
    if (!PrefsCipher::Initialize()) {
        engine::Log::Error("Store: libsodium cannot start; the store cannot sign its records");
        return false;
    }
    if (keyHex) {
        key = PrefsCipher::ParseHexKey(*keyHex);
        if (!key) {
            engine::Log::Error("Store: the store's key setting is not 64 hex digits");
        }
        return key.has_value();
    }
    auto loaded = PrefsKeyFile::LoadOrCreate(dir, keyFileName);
    if (!loaded) {
        engine::Log::Error("Store: no key to sign its records with in " + dir.string());
        return false;
    }
    key = loaded->key;
    // Remembered for Load: a key created in this run cannot have signed anything before, which
    // decides whether unsigned records are accepted.
    keyIsNew = loaded->created;
    // The key was copied into the member above, so the loaded copy is wiped.
    sodium_memzero(loaded->key.data(), loaded->key.size());
    return true;
}

TransactionRecord TransactionFile::Load() {
    const fs::path previous = path.string() + previousSuffix;
    std::error_code ec;
    // A temporary file left by an interrupted Save may be incomplete. It is discarded, not read.
    fs::remove(path.string() + temporarySuffix, ec);
    fs::remove(previous.string() + temporarySuffix, ec);
    // Without a key no signature can be checked, so nothing is delivered and the record files stay
    // as they are.
    if (!ReadyKey()) {
        return {};
    }
    Reading reading = ReadRecordFile(path);
    fs::path source = path;
    // The damaged file is moved away before anything is saved. If it kept its name, the Save below
    // would link it over the previous generation, the one good copy left.
    if (reading.kind == Reading::Kind::Damaged) {
        const fs::path aside = PrefsFiles::AsideName(path);
        std::string moveError;
        PrefsFiles::MoveIfPresent(path, aside, moveError);
        engine::Log::Error("Store: " + path.string() + " is damaged (" + reading.reason +
                           "); moved aside to " + aside.string() +
                           (moveError.empty() ? "" : "; " + moveError));
    }
    bool fellBack = false;
    if (reading.kind != Reading::Kind::Read) {
        const bool damaged = reading.kind == Reading::Kind::Damaged;
        // Also tried when the file is merely missing. If both are missing, as on a first start, an
        // empty record is returned without an error line.
        Reading earlier = ReadRecordFile(previous);
        if (earlier.kind == Reading::Kind::Read) {
            engine::Log::Warning(
                "Store: " + path.string() + (damaged ? " was damaged" : " is missing") +
                "; reading the generation before it, " + previous.string() + ", in its place");
            reading = std::move(earlier);
            source = previous;
            fellBack = true;
        } else {
            if (damaged) {
                engine::Log::Error("Store: started without unconfirmed transactions" +
                                   std::string(earlier.kind == Reading::Kind::Damaged
                                                   ? "; " + previous.string() +
                                                         " is damaged too (" + earlier.reason + ")"
                                                   : ""));
            }
            return {};
        }
    }
    const bool upgrading = reading.parsed.format == unsignedFormat;
    // Unsigned entries pass only in a format 1 file read in the run that created the key file.
    // Once a key file exists, a format 1 file has its entries refused as unsigned.
    Verified verified = Verify(reading.parsed, *key, upgrading && keyIsNew);
    if (!verified.refused.empty()) {
        const fs::path aside = PrefsFiles::AsideName(path);
        // Writes a copy from memory and leaves the source in place, since the Save below replaces
        // the live file. errno is read right after it, before another call can change it.
        const bool kept = WriteNewFile(aside.string(), reading.text, O_EXCL);
        const std::string keepError = kept ? "" : std::strerror(errno);
        std::string list;
        for (const std::string& refused : verified.refused) {
            list += (list.empty() ? "" : ", ") + refused;
        }
        engine::Log::Warning("Store: " + source.string() + " holds records this store did not " +
                             "issue or sign: " + list + "; they are not delivered" +
                             (kept ? ", and the file as it was is kept as " + aside.string()
                                   : "; the file as it was could not be kept: " + keepError));
    }
    // A file read whole in the current format is not rewritten. After a refusal, a fallback or an
    // upgrade the accepted entries are written at once, so the next start does not repeat the same
    // work. The record is returned even if this Save fails.
    if (!verified.refused.empty() || fellBack || upgrading) {
        Save(verified.record);
    }
    return verified.record;
}

// Replaces the file in a fixed order: write and sync the temporary file, keep the current one as
// previous, rename the new one into place, sync the directory. Until the last rename, path still
// names the old record, so a false return leaves the old record as it was.
bool TransactionFile::Save(const TransactionRecord& record) {
    if (!ReadyKey()) {
        engine::Log::Error("Store: cannot write " + path.string() + ": no key to sign it with");
        return false;
    }
    const std::string temporary = path.string() + temporarySuffix;
    const std::string previous = path.string() + previousSuffix;
    // The new text is on disk before any rename, so an interruption cannot leave path naming a
    // half-written file.
    if (!WriteNewFile(temporary, Print(record, *key), O_TRUNC)) {
        const std::string reason = std::strerror(errno);
        std::error_code ec;
        fs::remove(temporary, ec);
        engine::Log::Error("Store: cannot write " + path.string() + ": " + reason);
        return false;
    }
    // The generation being replaced stays as the previous one, for a file damaged later.
    // A hard link renamed into place: the live file is never without a name meanwhile.
    const std::string previousTemporary = previous + temporarySuffix;
    ::unlink(previousTemporary.c_str());
    // On a first save there is no file to link, link fails and the previous generation is left
    // alone. Failing to keep a previous generation does not stop the save.
    if (::link(path.c_str(), previousTemporary.c_str()) == 0 &&
        ::rename(previousTemporary.c_str(), previous.c_str()) != 0) {
        ::unlink(previousTemporary.c_str());
    }
    // rename swaps the name in one step, so a reader finds either the old record or the new one.
    // If it fails, only the temporary file has to go.
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const std::string reason = std::strerror(errno);
        std::error_code ec;
        fs::remove(temporary, ec);
        engine::Log::Error("Store: cannot write " + path.string() + ": " + reason);
        return false;
    }
    // The fsync in WriteNewFile covers the file's contents; the renames live in the directory,
    // which is synced separately.
    PrefsFiles::SyncDirectory(dir);
    return true;
}

} // namespace services::iap
