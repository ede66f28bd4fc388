/*
 * Wraps SQLite's default VFS so that writes can fail as on a full disk and main database files can
 * be forced open read-only. Register copies the default VFS and swaps in its own Open, which puts
 * a FaultFile in front of the real file together with a method table that forwards to it. Only
 * Write and ShmMap draw on the byte budget, through Spend. The atomics are shared by the whole
 * process, so a new limit also reaches files already open, while the read-only flag counts only at
 * the moment of opening.
 */
#include "services/prefs/PrefsFaultVfs.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <mutex>
#include <sqlite3.h>

namespace services {
namespace {

std::atomic<bool> limited{false};
// Bytes that may still be written. Has a meaning only while limited is true; Spend looks at that
// flag first.
std::atomic<std::int64_t> budget{0};
std::atomic<bool> readOnly{false};

// SQLite knows only `base`. It has to stay the first member, because Real casts the pointer SQLite
// passes back to the whole struct.
struct FaultFile {
    sqlite3_file base;
    sqlite3_file* real; // lives right after this struct, in the same allocation
};

sqlite3_file* Real(sqlite3_file* file) {
    return reinterpret_cast<FaultFile*>(file)->real;
}

// A write takes its bytes from the budget; once the budget cannot cover it, it fails
// whole, the way a full disk refuses a block.
bool Spend(int bytes) {
    if (!limited.load()) {
        return true;
    }
    std::int64_t left = budget.load();
    // A failed exchange reloads `left`, so the test runs again on what other threads have left
    // over. With 5000 bytes left, a write of 4096 passes and leaves 904; the next 4096 is refused,
    // but those 904 can still serve a smaller write.
    while (left >= bytes) {
        if (budget.compare_exchange_weak(left, left - bytes)) {
            return true;
        }
    }
    return false;
}

int Close(sqlite3_file* f) {
    return Real(f)->pMethods->xClose(Real(f));
}
int Read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xRead(Real(f), data, amount, offset);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    // Refused before the real layer is called, so no part of the write reaches the file. Writing
    // over existing bytes costs the full length again, and Truncate gives nothing back: the budget
    // counts bytes written, not file size.
    if (!Spend(amount)) {
        return SQLITE_FULL;
    }
    return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    if (extend != 0 && limited.load()) {
        // A region already there needs no room; growing the index takes disk blocks, and on
        // a full disk SQLite's own layer fails as a write of the system does (ENOSPC).
        const int code = Real(f)->pMethods->xShmMap(Real(f), region, size, 0, out);
        // With extend 0, SQLITE_OK and a null pointer together mean that the region does not exist
        // yet. Any other answer is final: an error, or a region already mapped.
        if (code != SQLITE_OK || *out != nullptr) {
            return code;
        }
        if (!Spend(size)) {
            // The result code alone does not tell a full disk from other I/O errors; errno carries
            // the cause.
            errno = ENOSPC;
            return SQLITE_IOERR_SHMSIZE;
        }
    }
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
    return Real(f)->pMethods->xUnfetch(Real(f), offset, page);
}

// One table per version the real layer offers, so SQLite never calls a method it lacks.
sqlite3_io_methods MethodsOfVersion(int version) {
    // Value initialisation leaves the methods above `version` null; iVersion tells SQLite not to
    // look at them.
    sqlite3_io_methods methods{};
    methods.iVersion = version;
    methods.xClose = Close;
    methods.xRead = Read;
    methods.xWrite = Write;
    methods.xTruncate = Truncate;
    methods.xSync = Sync;
    methods.xFileSize = FileSize;
    methods.xLock = Lock;
    methods.xUnlock = Unlock;
    methods.xCheckReservedLock = CheckReservedLock;
    methods.xFileControl = FileControl;
    methods.xSectorSize = SectorSize;
    methods.xDeviceCharacteristics = DeviceCharacteristics;
    if (version >= 2) {
        methods.xShmMap = ShmMap;
        methods.xShmLock = ShmLock;
        methods.xShmBarrier = ShmBarrier;
        methods.xShmUnmap = ShmUnmap;
    }
    if (version >= 3) {
        methods.xFetch = Fetch;
        methods.xUnfetch = Unfetch;
    }
    return methods;
}

// Each open file keeps a pointer to one of these tables, so they live as long as the process and
// not inside Open.
const sqlite3_io_methods methodsV1 = MethodsOfVersion(1);
const sqlite3_io_methods methodsV2 = MethodsOfVersion(2);
const sqlite3_io_methods methodsV3 = MethodsOfVersion(3);

sqlite3_vfs* underlying = nullptr;
sqlite3_vfs layer{};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* wrapper = reinterpret_cast<FaultFile*>(file);
    // SQLite allocates szOsFile bytes for `file`. Register sets that to the size of FaultFile plus
    // the real layer's own need, so the real file fits directly behind the wrapper.
    wrapper->real = reinterpret_cast<sqlite3_file*>(wrapper + 1);
    // Cleared first, so that a real open that fails without setting it is seen below as having
    // nothing to close.
    wrapper->real->pMethods = nullptr;
    if (readOnly.load() && (flags & SQLITE_OPEN_MAIN_DB) != 0) {
        // CREATE has to go along with READWRITE, as SQLite allows it only in that combination.
        // Logs and journals keep their flags, since only the main database carries MAIN_DB.
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    int code = underlying->xOpen(underlying, name, wrapper->real, flags, outFlags);
    const sqlite3_io_methods* inner = wrapper->real->pMethods;
    // SQLite closes through pMethods whenever it is set, even after a failed open.
    if (inner == nullptr) {
        wrapper->base.pMethods = nullptr;
    } else if (inner->iVersion >= 3) {
        wrapper->base.pMethods = &methodsV3;
    } else if (inner->iVersion == 2) {
        wrapper->base.pMethods = &methodsV2;
    } else {
        wrapper->base.pMethods = &methodsV1;
    }
    return code;
}

} // namespace

bool PrefsFaultVfs::Register() {
    static std::once_flag once;
    static bool registered = false;
    // Runs once even when threads race here; later calls return the stored result, and a failed
    // first attempt is not repeated.
    std::call_once(once, [] {
        underlying = sqlite3_vfs_find(nullptr);
        if (underlying == nullptr) {
            return;
        }
        // Every other method is the real layer's own; they take the layer only to reach
        // its data, which is copied along.
        layer = *underlying;
        layer.zName = name;
        layer.pNext = nullptr;
        layer.szOsFile = static_cast<int>(sizeof(FaultFile)) + underlying->szOsFile;
        layer.xOpen = Open;
        // The 0 leaves SQLite's default VFS in place, so only connections that ask for this name
        // pass through the layer.
        registered = sqlite3_vfs_register(&layer, 0) == SQLITE_OK;
    });
    return registered;
}

void PrefsFaultVfs::LimitWrites(std::optional<std::uint64_t> bytes) {
    // The budget is signed, so larger requests are capped at INT64_MAX. It is stored before the
    // flag, so a write that sees the limit just switched on finds the new budget and not an old
    // one.
    budget.store(bytes ? static_cast<std::int64_t>(std::min<std::uint64_t>(*bytes, INT64_MAX)) : 0);
    limited.store(bytes.has_value());
}

void PrefsFaultVfs::OpenReadOnly(bool on) {
    readOnly.store(on);
}

bool PrefsFaultVfs::Limited() {
    return limited.load();
}

} // namespace services
