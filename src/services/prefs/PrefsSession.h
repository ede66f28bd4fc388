#pragma once
// The open preference storage behind PlainPrefs, SecurePrefs and PrefsStorage: both stores'
// values in memory, their pending writes, the database and the cipher. At most one per
// process.

#include "services/prefs/PrefsCipher.h"
#include "services/prefs/PrefsDatabase.h"
#include "services/prefs/PrefsLock.h"
#include "services/prefs/PrefsStorage.h"
#include "services/prefs/PrefsValue.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace services {

enum class PrefsStore { Plain, Secure };

struct PrefsEntry {
    std::optional<PrefValue> value; // nullopt: stored, but unreadable (logged at open)
    bool enciphered = false;        // the form it is stored in, or will be at the next save
    bool fromFile = false;          // read from the file at open, not written since
    bool pending = false;
    bool complained = false; // a bad read of it has been logged since its last write
};

class PrefsSession {
public:
    static bool Open(const PrefsOptions& options);
    static std::size_t Close(bool saveFirst);
    // The open session on the right thread, or nullptr after logging why `operation` does
    // nothing.
    static PrefsSession* Reach(std::string_view operation, std::string_view key = {});
    static PrefsSession* Current();

    static void BeginBatch();
    static SaveOutcome EndBatch();
    static engine::Signal<PrefsSession, const SaveReport&>& Reported();

    PrefsSession(const PrefsCipher::Key& key, std::filesystem::path dataDir, PrefsLock lock);

    // The stored value of that type, or nullptr (absent, unreadable, another type). With
    // requireEnciphered, a value found in the file unenciphered is refused as tampering.
    const PrefValue* Find(PrefsStore store, std::string_view key, PrefType type,
                          bool requireEnciphered);
    bool Has(PrefsStore store, std::string_view key, bool requireEnciphered) const;
    void Write(PrefsStore store, std::string_view key, PrefValue value, bool encipher);
    // Commits now, or at the end of the outermost batch scope.
    SaveOutcome RequestSave();
    bool Commit();
    bool HasPending() const { return !pendingPlain.empty() || !pendingSecure.empty(); }
    std::size_t PendingCount() const { return pendingPlain.size() + pendingSecure.size(); }
    std::vector<PrefsStorage::ListedValue> List() const;

    bool hadDecipherFailure = false;
    bool keyFileWasMissing = false;
    std::size_t orphaned = 0;
    bool savesFailing = false;
    SaveOutcome lastSave = SaveOutcome::Saved;

private:
    using Map = std::map<std::string, PrefsEntry, std::less<>>;

    bool Load(bool keyIsNew);
    Map& Entries(PrefsStore store) { return store == PrefsStore::Plain ? plain : secure; }
    const Map& Entries(PrefsStore store) const {
        return store == PrefsStore::Plain ? plain : secure;
    }

    std::filesystem::path dataDir;
    PrefsLock lock;
    std::thread::id owner;
    PrefsCipher cipher;
    PrefsDatabase database;
    Map plain;
    Map secure;
    std::vector<Map::iterator> pendingPlain;
    std::vector<Map::iterator> pendingSecure;
};

} // namespace services
