// The crash-torture driver: opens the stores in the data directory given as its argument,
// then credits one coin at a time for ever. Each credit is written together with a plain
// counter and a note whose length and letters follow the counter, in one batch, and the new
// balance is printed only after the save returned. The test kills it at random moments and
// checks that every printed balance survived and that the three values always agree.
#ifdef KISAH_PREFS_TORTURE_MAIN

#include "engine/Log.h"
#include "services/prefs/PlainPrefs.h"
#include "services/prefs/PrefsStorage.h"
#include "services/prefs/PrefsTortureNote.h"
#include "services/prefs/SecurePrefs.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kisah_prefs_torture DATA_DIR\n");
        return 64;
    }
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    if (!services::PrefsStorage::Open({.dataDir = argv[1]})) {
        return 3;
    }
    for (;;) {
        int coins = 0;
        {
            services::PrefsStorage::BatchScope batch;
            services::SecurePrefs::EncryptScope enciphered;
            coins = services::SecurePrefs::GetInt("coins", 10) + 1;
            services::SecurePrefs::SetInt("coins", coins);
            services::SecurePrefs::Save();
            int count = services::PlainPrefs::GetInt("torture_count", 0) + 1;
            services::PlainPrefs::SetInt("torture_count", count);
            services::PlainPrefs::SetString("torture_note", prefs_test::TortureNote(count));
            services::PlainPrefs::Save();
        }
        if (services::PrefsStorage::HasPendingWrites()) {
            std::fprintf(stderr, "kisah_prefs_torture: save failed\n");
            return 4;
        }
        std::printf("%d\n", coins);
        std::fflush(stdout);
    }
}

#endif
