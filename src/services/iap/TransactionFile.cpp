/*
 * Keeps the transaction record on disk as JSON. Loading parses the whole file or, if anything is
 * wrong with it, moves it aside and returns an empty record; saving prints the record to a
 * temporary file and renames that over the real one. Parse signals trouble by throwing, which Load
 * turns into a log line, while Save reports failure through its result. Parse and Print must agree
 * on every key and state word.
 */
#include "services/iap/TransactionFile.h"

#include "engine/FileRead.h"
#include "engine/Log.h"
#include "services/prefs/PrefsFiles.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

namespace services::iap {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Print writes this number and Parse refuses any other, a missing one counting as 0. Raising it
// makes Load treat existing files as damaged unless Parse also learns to read the old format.
constexpr int formatVersion = 1;
// Added to the full path, so the temporary file lies in the same folder as the real one and the
// rename does not cross file systems.
constexpr const char* temporarySuffix = ".tmp";
// Far more than any install's record; a larger file is not one.
constexpr std::size_t maxFileBytes = 1u << 20;

std::string StateName(HeldTransaction::State state) {
    return state == HeldTransaction::State::Approved ? "approved" : "deferred";
}

// All or nothing: a missing key, a wrong type or an unknown state throws, and the partly filled
// record is dropped. Callers must catch.
TransactionRecord Parse(const std::string& text) {
    const json doc = json::parse(text); // throws on malformed text
    if (!doc.is_object() || doc.value("format", 0) != formatVersion) {
        throw std::runtime_error("not a transaction record of format 1");
    }
    TransactionRecord record;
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
    }
    for (const auto& item : doc.at("owned")) {
        record.owned.push_back(item.get<std::string>());
    }
    return record;
}

std::string Print(const TransactionRecord& record) {
    json doc = {{"format", formatVersion}, {"serial", record.serial}};
    // Set explicitly so that a record with nothing held still writes an empty list; without the
    // key, Parse would throw on the next load.
    doc["transactions"] = json::array();
    for (const auto& held : record.held) {
        doc["transactions"].push_back(
            {{"id", held.id}, {"product", held.productId}, {"state", StateName(held.state)}});
    }
    doc["owned"] = record.owned;
    return doc.dump(1) + "\n";
}

// write may take only part of the text, so the loop goes on from where it stopped: of 300 bytes,
// if 200 are taken, the next call offers the last 100. An interrupted call is retried; any other
// error ends it.
bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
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

} // namespace

// The path is built from the member dir because dataDir has already been moved from. This relies
// on dir being declared before path in the class.
TransactionFile::TransactionFile(fs::path dataDir)
    : dir(std::move(dataDir)), path(dir / fileName) {}

TransactionRecord TransactionFile::Load() {
    std::error_code ec;
    // A leftover temporary file belongs to a save that never reached its rename, so its content is
    // not used. Failure to remove it is ignored.
    fs::remove(path.string() + temporarySuffix, ec);
    // symlink_status looks at the link itself, not its target, so a link fails the regular-file
    // test below.
    const fs::file_status status = fs::symlink_status(path, ec);
    if (!fs::exists(status)) {
        return {};
    }
    try {
        // Read without trusting what is there: a FIFO or a link in its place must neither
        // hang the start nor lead elsewhere; either is moved aside like a damaged file.
        if (!fs::is_regular_file(status)) {
            throw std::runtime_error("not a regular file");
        }
        std::string text;
        std::string readError;
        if (!engine::FileRead::Whole(path, maxFileBytes, text, readError)) {
            throw std::runtime_error(readError);
        }
        return Parse(text);
    } catch (const std::exception& error) {
        const fs::path aside = PrefsFiles::AsideName(path);
        std::string moveError;
        PrefsFiles::MoveIfPresent(path, aside, moveError);
        engine::Log::Error("Store: " + path.string() + " is damaged (" + error.what() +
                           "); moved aside to " + aside.string() +
                           " and started without unconfirmed transactions" +
                           (moveError.empty() ? "" : "; " + moveError));
        return {};
    }
}

bool TransactionFile::Save(const TransactionRecord& record) {
    const std::string temporary = path.string() + temporarySuffix;
    const std::string text = Print(record);
    const int fd =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    bool ok = fd >= 0;
    if (ok) {
        // The umask only removes bits: make the mode exact, private to the owner.
        ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && WriteAll(fd, text) && ::fsync(fd) == 0;
        // close stands first in the expression so that the descriptor is released even when an
        // earlier step failed.
        ok = ::close(fd) == 0 && ok;
    }
    // Renaming only after a successful fsync and close matters: otherwise a crash could leave the
    // real name on a file whose content never reached the disk.
    ok = ok && ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        // The error text is taken before the cleanup, which could change errno.
        const std::string reason = std::strerror(errno);
        std::error_code ec;
        fs::remove(temporary, ec);
        engine::Log::Error("Store: cannot write " + path.string() + ": " + reason);
        return false;
    }
    // The rename changes the folder rather than the file, so the earlier fsync of the file does
    // not cover it.
    PrefsFiles::SyncDirectory(dir);
    return true;
}

} // namespace services::iap
