/*
 * Forwards the storage-wide operations to the current session and supplies an answer when there is
 * none. Saving and listing go through Reach, which checks the thread and logs a refusal, while the
 * status queries use Current and stay silent. BatchScope ties the session's batch counter to
 * object lifetime, so each scope lowers the depth exactly once, either in Finish or in its
 * destructor.
 */
#include "services/prefs/PrefsStorage.h"

#include "services/prefs/PrefsSession.h"

namespace services {

bool PrefsStorage::Open(const PrefsOptions& options) {
    return PrefsSession::Open(options);
}

std::size_t PrefsStorage::Close(bool saveFirst) {
    return PrefsSession::Close(saveFirst);
}

bool PrefsStorage::IsOpen() {
    return PrefsSession::Current() != nullptr;
}

// Inside a batch scope this answers Deferred. Failed also covers a refused call, where no save was
// tried.
SaveOutcome PrefsStorage::SaveAll() {
    if (PrefsSession* session = PrefsSession::Reach("PrefsStorage::SaveAll")) {
        return session->RequestSave();
    }
    return SaveOutcome::Failed;
}

std::size_t PrefsStorage::PendingWriteCount() {
    PrefsSession* session = PrefsSession::Current();
    return session != nullptr ? session->PendingCount() : 0;
}

bool PrefsStorage::SavesFailing() {
    PrefsSession* session = PrefsSession::Current();
    return session != nullptr && session->savesFailing;
}

// Deferred is not recorded, so during a batch this still gives the result of the commit before it.
SaveOutcome PrefsStorage::LastSave() {
    PrefsSession* session = PrefsSession::Current();
    return session != nullptr ? session->lastSave : SaveOutcome::Saved;
}

engine::Sink<const SaveReport&> PrefsStorage::SaveReported() {
    return PrefsSession::Reported();
}

// Counted while loading; writing such a key again does not lower the number until the next open.
std::size_t PrefsStorage::OrphanedValues() {
    PrefsSession* session = PrefsSession::Current();
    return session != nullptr ? session->orphaned : 0;
}

bool PrefsStorage::HasPendingWrites() {
    PrefsSession* session = PrefsSession::Current();
    return session != nullptr && session->HasPending();
}

std::vector<PrefsStorage::ListedValue> PrefsStorage::List() {
    PrefsSession* session = PrefsSession::Reach("List");
    return session ? session->List() : std::vector<ListedValue>{};
}

bool PrefsStorage::HadDecipherFailure() {
    PrefsSession* session = PrefsSession::Current();
    return session != nullptr && session->hadDecipherFailure;
}

bool PrefsStorage::KeyFileWasMissing() {
    PrefsSession* session = PrefsSession::Current();
    return session != nullptr && session->keyFileWasMissing;
}

PrefsStorage::BatchScope::BatchScope() {
    PrefsSession::BeginBatch();
}

// The outcome is dropped here, so a caller that must know whether the save landed should call
// Finish.
PrefsStorage::BatchScope::~BatchScope() {
    if (open) {
        PrefsSession::EndBatch();
    }
}

SaveOutcome PrefsStorage::BatchScope::Finish() {
    if (!open) {
        return PrefsStorage::LastSave();
    }
    // Cleared first, so the destructor does not lower the batch depth a second time.
    open = false;
    return PrefsSession::EndBatch();
}

} // namespace services
