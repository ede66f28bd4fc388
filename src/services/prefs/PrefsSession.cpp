/*
 * Keeps both preference stores in memory and writes changed values back to the database in groups.
 * Open takes the folder lock, obtains the key and has Load turn the database rows into map
 * entries; only then does the session become the current one. Write changes an entry and queues
 * it, and Commit encodes the queued entries, hands them to the database and raises a report. The
 * current session, the batch depth and the deferred-save flag are shared by the whole process,
 * outside the session object. The maps have no mutex: Reach, Open and Close turn away calls from a
 * thread other than the one that opened the session.
 */
#include "services/prefs/PrefsSession.h"

#include "engine/Log.h"
#include "services/prefs/PrefsFiles.h"
#include "services/prefs/PrefsKeyFile.h"
#include "services/prefs/PrefsRowCodec.h"

#include <atomic>
#include <memory>
#include <sodium.h>

namespace services {
namespace {

// Written only by the owning thread; atomic so that a stray call from another thread can be
// refused without a data race.
std::atomic<PrefsSession*> current{nullptr};
// Nesting depth of the batch scopes. It is not tied to a session, so a scope begun before a Close
// still counts after the next Open; saveDeferred, by contrast, is cleared by Close.
int batchDepth = 0;
bool saveDeferred = false;

std::string Describe(std::string_view operation, std::string_view key) {
    std::string text(operation);
    if (!key.empty()) {
        // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "(" + string.
        text += '(';
        text += QuoteKey(key);
        text += ')';
    }
    return text;
}

std::string StoreName(PrefsStore store) {
    return store == PrefsStore::Plain ? "plain" : "secure";
}

// Floating-point values are left out, in line with PrefsRowCodec::EncodeSecure. A secure double
// therefore comes back from the file unenciphered, and Find with requireEnciphered would refuse
// it.
bool CanEncipher(const PrefValue& value) {
    PrefType type = TypeOf(value);
    return type == PrefType::Int || type == PrefType::Bool || type == PrefType::String;
}

} // namespace

// The steps build on each other: libsodium before any key work, the folder before its lock, the
// lock before the key file. If a step fails after an earlier session was closed, no storage is
// open afterwards.
bool PrefsSession::Open(const PrefsOptions& options) {
    if (PrefsSession* open = current.load()) {
        if (open->owner != std::this_thread::get_id()) {
            engine::Log::Error("prefs: PrefsStorage::Open called from another thread; ignored");
            return false;
        }
        engine::Log::Warning("prefs: storage opened again; closing the open one first");
        // The old session has to go first: its flock belongs to its own open file, so even this
        // same process would be refused a second lock on the folder.
        Close(true);
    }
    if (options.dataDir.empty()) {
        engine::Log::Error("prefs: no data directory given; not opening");
        return false;
    }
    if (!PrefsCipher::Initialize()) {
        engine::Log::Error("prefs: libsodium cannot start; not opening");
        return false;
    }
    if (!PrefsFiles::MakePrivateDirectory(options.dataDir)) {
        return false;
    }
    // One game per data folder: a second would keep its own copy of every value in memory
    // and overwrite the first one's saves.
    PrefsLock lock;
    // Held before the key file is touched, because LoadOrCreate deletes temporary key files it
    // finds, and those could belong to another game still writing its key.
    if (!lock.Acquire(options.dataDir)) {
        return false;
    }

    PrefsKeyFileResult key;
    // A key given in the options replaces the key file, which is then neither read nor made.
    // key.created stays false, so Load will not report a missing key file.
    if (options.keyHex) {
        auto parsed = PrefsCipher::ParseHexKey(*options.keyHex);
        if (!parsed) {
            engine::Log::Error("prefs: the key setting is not 64 hex digits; not opening");
            return false;
        }
        key.key = *parsed;
        sodium_memzero(parsed->data(), parsed->size());
    } else if (auto loaded = PrefsKeyFile::LoadOrCreate(options.dataDir)) {
        key = *loaded;
        sodium_memzero(loaded->key.data(), loaded->key.size());
    } else {
        return false;
    }
    auto session = std::make_unique<PrefsSession>(key.key, options.dataDir, std::move(lock));
    // The local copy is wiped as soon as the session has been built from it, before Load can fail
    // and return.
    sodium_memzero(key.key.data(), key.key.size());
    if (!session->Load(key.created)) {
        return false;
    }
    // Published only after Load has succeeded, so Current() does not hand out a half-filled
    // session. The raw pointer owns the session from here until Close takes it back.
    current.store(session.release());
    return true;
}

// Returns how many writes were lost, and 0 also when nothing is open or the call came from another
// thread. The session is destroyed on return, so pointers obtained from Find or Reach end here.
std::size_t PrefsSession::Close(bool saveFirst) {
    PrefsSession* session = current.load();
    if (session == nullptr) {
        return 0;
    }
    if (session->owner != std::this_thread::get_id()) {
        engine::Log::Error("prefs: PrefsStorage::Close called from another thread; ignored");
        return 0;
    }
    std::unique_ptr<PrefsSession> closing(session);
    // Commit below covers a save still waiting for its batch. If the flag stayed set, the end of
    // that batch could commit to a session opened later.
    saveDeferred = false;
    if (saveFirst) {
        // Runs while current still points to the session, so a handler of Reported can reach it.
        closing->Commit();
    }
    current.store(nullptr);
    // A successful Commit empties both queues, so a count above 0 after saving means that the save
    // failed.
    const std::size_t unsaved = closing->PendingCount();
    if (unsaved > 0 && saveFirst) {
        engine::Log::Error("prefs: closed with " + std::to_string(unsaved) +
                           " writes that could not be saved; they are lost");
    } else if (unsaved > 0) {
        engine::Log::Info("prefs: closed without saving; " + std::to_string(unsaved) +
                          " pending writes dropped");
    }
    return unsaved;
}

// A function-local static, made on first use and independent of any session, so it lasts across
// Close and a new Open.
engine::Signal<PrefsSession, const SaveReport&>& PrefsSession::Reported() {
    static engine::Signal<PrefsSession, const SaveReport&> reported;
    return reported;
}

// Unlike Reach, this checks no thread and logs nothing; nullptr simply means that no storage is
// open.
PrefsSession* PrefsSession::Current() {
    return current.load();
}

PrefsSession* PrefsSession::Reach(std::string_view operation, std::string_view key) {
    PrefsSession* session = current.load();
    if (session == nullptr) {
        engine::Log::Error("prefs: " + Describe(operation, key) +
                           " while no preference storage is open; ignored");
        return nullptr;
    }
    if (session->owner != std::this_thread::get_id()) {
        engine::Log::Error("prefs: " + Describe(operation, key) +
                           " called from another thread; ignored");
        return nullptr;
    }
    return session;
}

void PrefsSession::BeginBatch() {
    ++batchDepth;
}

// Only the outermost scope saves. With two nested scopes and a RequestSave inside, the first
// EndBatch brings the depth to 1 and returns Deferred; the second brings it to 0 and commits once
// for all writes.
SaveOutcome PrefsSession::EndBatch() {
    if (--batchDepth > 0) {
        return SaveOutcome::Deferred;
    }
    PrefsSession* session = Current();
    // Nobody asked for a save during the batch, so none is made. Deferred then tells the caller
    // that writes are still waiting, Saved that there are none.
    if (!saveDeferred || session == nullptr) {
        saveDeferred = false;
        return session != nullptr && session->HasPending() ? SaveOutcome::Deferred
                                                           : SaveOutcome::Saved;
    }
    saveDeferred = false;
    return session->Commit() ? SaveOutcome::Saved : SaveOutcome::Failed;
}

PrefsSession::PrefsSession(const PrefsCipher::Key& key, std::filesystem::path dataDir,
                           PrefsLock lock)
    : dataDir(std::move(dataDir)), lock(std::move(lock)), owner(std::this_thread::get_id()),
      cipher(key) {}

namespace {

// Decodes each row only to learn whether its key is gone; the values are thrown away, and Load
// decodes the rows it keeps again.
std::size_t CountOrphans(const std::vector<PrefsRow>& rows, const PrefsCipher& cipher) {
    std::size_t count = 0;
    for (const PrefsRow& row : rows) {
        count += PrefsRowCodec::DecodeSecure(row, cipher).orphaned ? 1 : 0;
    }
    return count;
}

} // namespace

// Fails only when the database cannot be opened or does not stay open. A row that cannot be read
// does not stop the load; it becomes an entry without a value.
bool PrefsSession::Load(bool keyIsNew) {
    const std::filesystem::path file = dataDir / PrefsDatabase::fileName;
    PrefsTables tables;
    if (!database.Open(file, tables)) {
        return false;
    }
    // A log the game did not write this run was replayed. When it brings values sealed under
    // a key the file alone does not hold, it is another install's log (copied in, or left from
    // another database), not a lost key file: the file is opened without it, and the set as
    // it came is kept.
    const std::size_t orphansWithLog = CountOrphans(tables.secure, cipher);
    if (orphansWithLog > 0 && database.OpenedWithLog()) {
        PrefsTables alone;
        // If the database cannot be read without its log, the two counts are made equal, and the
        // log stays in use. Having 5 orphans with the log and 0 without it points to a foreign
        // log; 5 and 5 points to a lost key file, and nothing is set aside.
        const std::size_t orphansAlone =
            database.ReadWithoutLog(alone) ? CountOrphans(alone.secure, cipher) : orphansWithLog;
        if (orphansWithLog > orphansAlone) {
            std::string kept;
            PrefsTables repaired;
            const bool setAside = database.SetLogAside(repaired, kept);
            // Setting the log aside can fail and still leave the database open. The load then goes
            // on with the rows in repaired, and only the message about the kept files is left out.
            if (!database.IsOpen()) {
                return false;
            }
            tables = std::move(repaired);
            if (setAside) {
                engine::Log::Error(
                    "prefs: the write-ahead log beside " + file.string() +
                    " belongs to another install: it brought " + std::to_string(orphansWithLog) +
                    " secure values sealed under a key that is not this install's, against " +
                    std::to_string(orphansAlone) +
                    " in the database alone. The database and the "
                    "log as they were are kept as " +
                    kept +
                    " (with -wal and -shm), and the "
                    "database is opened without that log");
            }
        }
        // Reached whether or not the log was set aside, since the copy was needed only for the
        // comparison.
        database.DropCopyAlone();
    }
    for (PrefsRow& row : tables.plain) {
        PrefsEntry entry;
        entry.value = PrefsRowCodec::DecodePlain(row);
        entry.fromFile = true;
        if (!entry.value) {
            engine::Log::Error("prefs: plain value " + QuoteKey(row.key) +
                               " is stored in an unreadable form; it reads as absent until "
                               "written again");
        }
        // The key is moved out of the row last, because the message above still needs it. An
        // unreadable row gets an entry too, so that List can show it.
        plain.insert_or_assign(std::move(row.key), std::move(entry));
    }
    std::size_t enciphered = 0;
    std::size_t undecipherable = 0;
    orphaned = 0;
    for (PrefsRow& row : tables.secure) {
        PrefsDecoded decoded = PrefsRowCodec::DecodeSecure(row, cipher);
        PrefsEntry entry;
        entry.value = std::move(decoded.value);
        entry.enciphered = row.enciphered;
        entry.fromFile = true;
        enciphered += row.enciphered ? 1 : 0;
        // Tested before decipherFailed, so that a value lost with its key is not reported as
        // tampering.
        if (decoded.orphaned) {
            ++orphaned; // logged once below, all together
        } else if (decoded.decipherFailed) {
            ++undecipherable;
            engine::Log::Error("prefs: secure value " + QuoteKey(row.key) +
                               " failed to decipher; it reads as absent until written again");
        } else if (!entry.value) {
            engine::Log::Error("prefs: secure value " + QuoteKey(row.key) +
                               " is stored in an unreadable form; it reads as absent until "
                               "written again");
        }
        secure.insert_or_assign(std::move(row.key), std::move(entry));
    }
    // On a first run the key is new but there are no enciphered rows, so this stays false. A new
    // key beside, say, 12 enciphered rows means that the old key file has gone.
    keyFileWasMissing = keyIsNew && enciphered > 0;
    if (keyFileWasMissing) {
        engine::Log::Warning("prefs: the key file was missing and a new key was made; " +
                             std::to_string(enciphered) +
                             " enciphered values can no longer be read");
    }
    // Skipped when the warning above was given, which already accounts for the same values.
    if (orphaned > 0 && !keyFileWasMissing) {
        engine::Log::Warning("prefs: " + std::to_string(orphaned) +
                             " secure values were enciphered under a key that is no longer "
                             "here (a lost key file); they read as absent until written again");
    }
    // With a key made just now, failures to decipher are expected and are not held against the
    // file. Find can still set this flag later.
    hadDecipherFailure = undecipherable > 0 && !keyFileWasMissing;
    engine::Log::Info("prefs: opened " + file.string() + " with " + std::to_string(plain.size()) +
                      " plain and " + std::to_string(secure.size()) + " secure values");
    return true;
}

// Not const, because a refused read is noted in the entry. The pointer leads into the map and is
// good until the same key is written again or the session closes; writes to other keys do not
// disturb it.
const PrefValue* PrefsSession::Find(PrefsStore store, std::string_view key, PrefType type,
                                    bool requireEnciphered) {
    Map& entries = Entries(store);
    auto found = entries.find(key);
    if (found == entries.end() || !found->second.value) {
        return nullptr;
    }
    PrefsEntry& entry = found->second;
    // Write clears fromFile, so the check concerns only values as they were found at open. One
    // written during this run is accepted in whatever form it will be saved.
    if (requireEnciphered && entry.fromFile && !entry.enciphered) {
        // Logged once per entry until its next Write, so that a value read over and over does not
        // fill the log.
        if (!entry.complained) {
            entry.complained = true;
            hadDecipherFailure = true;
            engine::Log::Error("prefs: secure value " + QuoteKey(key) +
                               " is stored unenciphered where an enciphered value belongs; it "
                               "reads as absent until written again");
        }
        return nullptr;
    }
    PrefType stored = TypeOf(*entry.value);
    // There is no conversion between types: an integer read as a float gives nullptr, and the
    // stored value stays as it is.
    if (stored != type) {
        if (!entry.complained) {
            entry.complained = true;
            engine::Log::Error("prefs: " + StoreName(store) + " value " + QuoteKey(key) +
                               " holds a value of type " + std::string(TypeName(stored)) +
                               ", read as type " + std::string(TypeName(type)) +
                               "; the default is used");
        }
        return nullptr;
    }
    return &*entry.value;
}

// Applies the same refusal as Find but does not look at the type and logs nothing. It can
// therefore return true for a key whose Find gives nullptr because another type was asked for.
bool PrefsSession::Has(PrefsStore store, std::string_view key, bool requireEnciphered) const {
    const Map& entries = Entries(store);
    auto found = entries.find(key);
    if (found == entries.end() || !found->second.value) {
        return false;
    }
    const PrefsEntry& entry = found->second;
    return !(requireEnciphered && entry.fromFile && !entry.enciphered);
}

// Changes memory only; the database sees the value at the next Commit. A new value also clears
// what Load or Find held against the entry, so an unreadable key becomes readable again.
void PrefsSession::Write(PrefsStore store, std::string_view key, PrefValue value, bool encipher) {
    Map& entries = Entries(store);
    auto found = entries.find(key);
    if (found == entries.end()) {
        found = entries.emplace(std::string(key), PrefsEntry{}).first;
    }
    PrefsEntry& entry = found->second;
    // Has to come before the next line, which moves the value away.
    entry.enciphered = encipher && store == PrefsStore::Secure && CanEncipher(value);
    entry.value = std::move(value);
    entry.fromFile = false;
    entry.complained = false;
    // An entry is queued once, however often it is written: three writes before a save give one
    // row with the last value. The queues hold map iterators, which std::map keeps valid while
    // other keys are inserted, so an entry must not be erased while it is queued.
    if (!entry.pending) {
        entry.pending = true;
        (store == PrefsStore::Plain ? pendingPlain : pendingSecure).push_back(found);
    }
}

SaveOutcome PrefsSession::RequestSave() {
    if (batchDepth > 0) {
        // Any number of requests inside a batch set the same flag and end in a single commit.
        saveDeferred = true;
        return SaveOutcome::Deferred;
    }
    return Commit() ? SaveOutcome::Saved : SaveOutcome::Failed;
}

bool PrefsSession::Commit() {
    // Nothing to write means no database call and no report. savesFailing needs no change here,
    // because a failed save keeps its writes pending and so does not reach this branch.
    if (!HasPending()) {
        lastSave = SaveOutcome::Saved;
        return true;
    }
    std::vector<PrefsRow> plainRows;
    std::vector<PrefsRow> secureRows;
    plainRows.reserve(pendingPlain.size());
    secureRows.reserve(pendingSecure.size());
    // The value can be dereferenced unchecked: entries are queued only by Write, which always sets
    // one.
    for (Map::iterator entry : pendingPlain) {
        plainRows.push_back(PrefsRowCodec::EncodePlain(entry->first, *entry->second.value));
    }
    for (Map::iterator entry : pendingSecure) {
        secureRows.push_back(PrefsRowCodec::EncodeSecure(entry->first, *entry->second.value,
                                                         entry->second.enciphered, cipher));
    }
    SaveReport report;
    // Both stores go to the database in one call and share one result, so the queues are emptied
    // together or not at all.
    report.saved = database.Commit(plainRows, secureRows);
    if (report.saved) {
        for (std::vector<Map::iterator>* pending : {&pendingPlain, &pendingSecure}) {
            for (Map::iterator entry : *pending) {
                // The flag and the queue must change together; an entry still marked pending would
                // not be queued by its next Write.
                entry->second.pending = false;
            }
            pending->clear();
        }
        if (savesFailing) {
            engine::Log::Info("prefs: saving works again; every pending write is saved");
        }
    } else {
        report.reason = database.FailureReason();
        engine::Log::Error("prefs: saving failed (" + report.reason + "): " +
                           database.FailureMessage() + "; " + std::to_string(PendingCount()) +
                           " writes stay pending and are retried at the next save");
    }
    report.pending = PendingCount();
    // Both flags compare this result with the previous one, so they are worked out before
    // savesFailing is updated. For the results failed, failed, saved, firstFailure is true only
    // for the first and recovered only for the third.
    report.firstFailure = !report.saved && !savesFailing;
    report.recovered = report.saved && savesFailing;
    savesFailing = !report.saved;
    lastSave = report.saved ? SaveOutcome::Saved : SaveOutcome::Failed;
    // Raised last, when the queues, savesFailing and lastSave already show the new state to the
    // handlers.
    Reported().Raise(report);
    return report.saved;
}

// Plain values come first, then secure ones, each store in key order as std::map keeps it. Secure
// values are listed deciphered, in clear text.
std::vector<PrefsStorage::ListedValue> PrefsSession::List() const {
    std::vector<PrefsStorage::ListedValue> listed;
    for (PrefsStore store : {PrefsStore::Plain, PrefsStore::Secure}) {
        for (const auto& [key, entry] : Entries(store)) {
            PrefsStorage::ListedValue item;
            item.secure = store == PrefsStore::Secure;
            item.key = key;
            item.enciphered = entry.enciphered;
            item.pending = entry.pending;
            // Entries that Load could not decode are listed as well, under a placeholder type and
            // value.
            if (!entry.value) {
                item.type = "?";
                item.value = "unreadable";
            } else {
                item.type = std::string(TypeName(TypeOf(*entry.value)));
                item.value = std::visit(
                    [](const auto& v) -> std::string {
                        using T = std::decay_t<decltype(v)>;
                        if constexpr (std::is_same_v<T, std::string>) {
                            return v;
                        } else if constexpr (std::is_same_v<T, bool>) {
                            // Has its own branch because std::to_string would turn a bool into "1"
                            // or "0".
                            return v ? "true" : "false";
                        } else if constexpr (std::is_same_v<T, float>) {
                            return FloatText(v);
                        } else if constexpr (std::is_same_v<T, double>) {
                            return DoubleText(v);
                        } else {
                            return std::to_string(v);
                        }
                    },
                    *entry.value);
            }
            listed.push_back(std::move(item));
        }
    }
    return listed;
}

} // namespace services
