// rollway-savekill: the player record's save, killed on purpose, for
// scripts/kill-during-save.sh.
//
//   rollway-savekill save FILE [--kill-at N]
//       Opens FILE as the game does, reads the record and saves the next
//       one (one more level passed, ten more coins). With --kill-at the
//       program kills itself (SIGKILL) just before its N-th file operation
//       through SQLite (open, read, write, sync, lock, shared memory, delete,
//       ...), counted from the start. Prints "saved G operations N" (G: the
//       generation now on disk) when it was not killed.
//   rollway-savekill loop FILE
//       Saves generation after generation until killed; prints "saved G"
//       after each save has returned.
//   rollway-savekill check FILE
//       Opens FILE as the game does and prints "intact G" when the file was
//       neither moved aside nor left closed, opens for writing, and holds one
//       whole record (coins and passes of the same generation); otherwise
//       "BROKEN <why>", exit 1.
//   rollway-savekill opens FILE
//       The same for a save the game itself wrote, whose record follows no
//       rule: "intact" once it opens for writing without being moved aside.
#include <sqlite3.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "core/PlayerDataMgr.h"
#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"

namespace {

// --- a VFS over the platform's that counts every file operation ---------

long long operations = 0;
long long killAt = 0; // 0: never

void step() {
    ++operations;
    if (killAt > 0 && operations == killAt) ::kill(::getpid(), SIGKILL);
}

sqlite3_vfs* real = nullptr;

struct CountedFile {
    sqlite3_file base;
    sqlite3_file* inner; // lives right after this struct
};

sqlite3_file* inner(sqlite3_file* f) { return reinterpret_cast<CountedFile*>(f)->inner; }

#define FORWARD(name, ...)                                                                                            \
    step();                                                                                                            \
    return inner(f)->pMethods->name(inner(f), ##__VA_ARGS__)

int fClose(sqlite3_file* f) { FORWARD(xClose); }
int fRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { FORWARD(xRead, b, n, o); }
int fWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) { FORWARD(xWrite, b, n, o); }
int fTruncate(sqlite3_file* f, sqlite3_int64 s) { FORWARD(xTruncate, s); }
int fSync(sqlite3_file* f, int flags) { FORWARD(xSync, flags); }
int fFileSize(sqlite3_file* f, sqlite3_int64* s) { FORWARD(xFileSize, s); }
int fLock(sqlite3_file* f, int l) { FORWARD(xLock, l); }
int fUnlock(sqlite3_file* f, int l) { FORWARD(xUnlock, l); }
int fCheckReservedLock(sqlite3_file* f, int* r) { FORWARD(xCheckReservedLock, r); }
int fFileControl(sqlite3_file* f, int op, void* a) { FORWARD(xFileControl, op, a); }
int fSectorSize(sqlite3_file* f) { return inner(f)->pMethods->xSectorSize(inner(f)); }
int fDeviceCharacteristics(sqlite3_file* f) { return inner(f)->pMethods->xDeviceCharacteristics(inner(f)); }
int fShmMap(sqlite3_file* f, int i, int sz, int ext, void volatile** p) { FORWARD(xShmMap, i, sz, ext, p); }
int fShmLock(sqlite3_file* f, int o, int n, int flags) { FORWARD(xShmLock, o, n, flags); }
void fShmBarrier(sqlite3_file* f) { inner(f)->pMethods->xShmBarrier(inner(f)); }
int fShmUnmap(sqlite3_file* f, int del) { FORWARD(xShmUnmap, del); }
// No memory-mapped reads: every page goes through xRead, and is counted.
int fFetch(sqlite3_file*, sqlite3_int64, int, void** p) {
    *p = nullptr;
    return SQLITE_OK;
}
int fUnfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

const sqlite3_io_methods counted = {3,          fClose,       fRead,       fWrite,    fTruncate,
                                    fSync,      fFileSize,    fLock,       fUnlock,   fCheckReservedLock,
                                    fFileControl, fSectorSize, fDeviceCharacteristics, fShmMap, fShmLock,
                                    fShmBarrier, fShmUnmap,   fFetch,      fUnfetch};

int vOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    step();
    auto* file = reinterpret_cast<CountedFile*>(f);
    file->inner = reinterpret_cast<sqlite3_file*>(file + 1);
    file->base.pMethods = nullptr;
    const int rc = real->xOpen(real, name, file->inner, flags, outFlags);
    if (file->inner->pMethods) file->base.pMethods = &counted;
    return rc;
}
int vDelete(sqlite3_vfs*, const char* name, int syncDir) {
    step();
    return real->xDelete(real, name, syncDir);
}
int vAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    step();
    return real->xAccess(real, name, flags, out);
}
int vFullPathname(sqlite3_vfs*, const char* name, int n, char* out) { return real->xFullPathname(real, name, n, out); }
void* vDlOpen(sqlite3_vfs*, const char* name) { return real->xDlOpen(real, name); }
void vDlError(sqlite3_vfs*, int n, char* msg) { real->xDlError(real, n, msg); }
void (*vDlSym(sqlite3_vfs*, void* h, const char* sym))(void) { return real->xDlSym(real, h, sym); }
void vDlClose(sqlite3_vfs*, void* h) { real->xDlClose(real, h); }
int vRandomness(sqlite3_vfs*, int n, char* out) { return real->xRandomness(real, n, out); }
int vSleep(sqlite3_vfs*, int us) { return real->xSleep(real, us); }
int vCurrentTime(sqlite3_vfs*, double* t) { return real->xCurrentTime(real, t); }
int vGetLastError(sqlite3_vfs*, int n, char* msg) { return real->xGetLastError ? real->xGetLastError(real, n, msg) : 0; }
int vCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t) { return real->xCurrentTimeInt64(real, t); }

sqlite3_vfs countingVfs;

void installCountingVfs() {
    real = sqlite3_vfs_find(nullptr);
    countingVfs = sqlite3_vfs{};
    countingVfs.iVersion = 2;
    countingVfs.szOsFile = static_cast<int>(sizeof(CountedFile)) + real->szOsFile;
    countingVfs.mxPathname = real->mxPathname;
    countingVfs.zName = "counting";
    countingVfs.xOpen = vOpen;
    countingVfs.xDelete = vDelete;
    countingVfs.xAccess = vAccess;
    countingVfs.xFullPathname = vFullPathname;
    countingVfs.xDlOpen = vDlOpen;
    countingVfs.xDlError = vDlError;
    countingVfs.xDlSym = vDlSym;
    countingVfs.xDlClose = vDlClose;
    countingVfs.xRandomness = vRandomness;
    countingVfs.xSleep = vSleep;
    countingVfs.xCurrentTime = vCurrentTime;
    countingVfs.xGetLastError = vGetLastError;
    countingVfs.xCurrentTimeInt64 = vCurrentTimeInt64;
    sqlite3_vfs_register(&countingVfs, 1);
}

// --- the record ------------------------------------------------------------

// A record is whole when its coins belong to its pass count: every save
// below moves both on together, in one transaction.
int generationOf(const PlayerDataMgr& record) { return record.Gamepass_Sky - 1; }
bool whole(const PlayerDataMgr& record) { return record.Money == 10 * generationOf(record); }

int saveNext(PlayerDataMgr& record) {
    record.Gamepass_Sky += 1;
    record.Money = 10 * generationOf(record);
    record.SaveGame_Data();
    return record.failedSaves() == 0 ? generationOf(record) : -1;
}

int usage() {
    std::fprintf(stderr, "usage: rollway-savekill save FILE [--kill-at N] | loop FILE | check FILE | opens FILE\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    const std::string command = argv[1];
    const std::string file = argv[2];
    if (argc == 5 && std::strcmp(argv[3], "--kill-at") == 0) killAt = std::atoll(argv[4]);
    else if (argc != 3) return usage();
    engine::Log::setQuiet(true);
    installCountingVfs();

    engine::SettingsStore store(file);
    if (command == "check" || command == "opens") {
        if (!store.movedAsideTo().empty()) {
            std::printf("BROKEN the save was taken as damaged and moved aside: %s\n", store.openProblem().c_str());
            return 1;
        }
        if (!store.isOpen() || store.isReadOnly()) {
            std::printf("BROKEN the save does not open for writing: %s\n", store.openProblem().c_str());
            return 1;
        }
        if (command == "opens") {
            std::printf("intact\n");
            return 0;
        }
        PlayerDataMgr record(store);
        record.Init();
        if (!whole(record)) {
            std::printf("BROKEN a mixed record: %d coins at generation %d\n", record.Money, generationOf(record));
            return 1;
        }
        std::printf("intact %d\n", generationOf(record));
        return 0;
    }
    PlayerDataMgr record(store);
    record.Init();
    if (command == "save") {
        const int saved = saveNext(record);
        if (saved < 0) {
            std::printf("failed %s\n", store.lastSaveError().c_str());
            return 1;
        }
        std::printf("saved %d operations %lld\n", saved, operations);
        return 0;
    }
    if (command == "loop") {
        for (;;) {
            const int saved = saveNext(record);
            if (saved < 0) {
                std::printf("failed %s\n", store.lastSaveError().c_str());
                return 1;
            }
            std::printf("saved %d\n", saved);
            std::fflush(stdout);
        }
    }
    return usage();
}
