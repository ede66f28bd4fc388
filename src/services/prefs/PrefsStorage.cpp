#include "services/prefs/PrefsStorage.h"

#include "services/prefs/PrefsSession.h"

namespace services {

bool PrefsStorage::Open(const PrefsOptions& options) {
    return PrefsSession::Open(options);
}

void PrefsStorage::Close(bool saveFirst) {
    PrefsSession::Close(saveFirst);
}

bool PrefsStorage::IsOpen() {
    return PrefsSession::Current() != nullptr;
}

void PrefsStorage::SaveAll() {
    if (PrefsSession* session = PrefsSession::Reach("PrefsStorage::SaveAll")) {
        session->RequestSave();
    }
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

PrefsStorage::BatchScope::~BatchScope() {
    PrefsSession::EndBatch();
}

} // namespace services
