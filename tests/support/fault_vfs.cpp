/*
 * Wraps SQLite's default VFS so that a test can make one I/O call fail. Install registers a shim
 * VFS as the default. Each of its files carries the real file right after its own header, and
 * every method forwards to the real one. Read, write, truncate, sync and lock first ask FailNow,
 * which consumes the shared plan that Arm sets and Disarm clears. Call Arm before the calls to be
 * counted, and Disarm after them to learn whether the failure happened.
 */
#include "support/fault_vfs.h"

#include <sqlite3.h>

namespace fault_vfs {

namespace {

// The test's one injection plan; tests run on one thread.
struct Plan {
    bool armed = false;
    // Counts the calls left until the failing one. Arm(3) lets two counted calls through and fails
    // the third; a k of 1 or less fails the first counted call.
    int countdown = 0;
    // Once set, no further call fails until the next Arm.
    bool fired = false;
};
Plan g_plan;

bool FailNow()
{
    if (!g_plan.armed || g_plan.fired)
        return false;
    if (--g_plan.countdown > 0)
        return false;
    g_plan.fired = true;
    return true;
}

// The shim's file object. SQLite allocates szOsFile bytes for each open file, and Install sizes
// that as this header plus the default VFS's file, so the real file lives right after base.
struct FaultFile {
    sqlite3_file base;
    sqlite3_file *real() { return reinterpret_cast<sqlite3_file *>(this + 1); }
};

sqlite3_file *Real(sqlite3_file *f)
{
    return reinterpret_cast<FaultFile *>(f)->real();
}

// pAppData carries the default VFS captured in Install.
sqlite3_vfs *Root(sqlite3_vfs *vfs)
{
    return static_cast<sqlite3_vfs *>(vfs->pAppData);
}

// Close, FileSize, Unlock and the shared-memory and fetch methods never fail; only the five
// methods that ask FailNow count toward the plan.
int Close(sqlite3_file *f) { return Real(f)->pMethods->xClose(Real(f)); }
int Read(sqlite3_file *f, void *b, int n, sqlite3_int64 o)
{
    return FailNow() ? SQLITE_IOERR_READ : Real(f)->pMethods->xRead(Real(f), b, n, o);
}
int Write(sqlite3_file *f, const void *b, int n, sqlite3_int64 o)
{
    return FailNow() ? SQLITE_IOERR_WRITE : Real(f)->pMethods->xWrite(Real(f), b, n, o);
}
int Truncate(sqlite3_file *f, sqlite3_int64 size)
{
    return FailNow() ? SQLITE_IOERR_TRUNCATE : Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file *f, int flags)
{
    return FailNow() ? SQLITE_IOERR_FSYNC : Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file *f, sqlite3_int64 *size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file *f, int lock)
{
    return FailNow() ? SQLITE_IOERR_LOCK : Real(f)->pMethods->xLock(Real(f), lock);
}
int Unlock(sqlite3_file *f, int lock) { return Real(f)->pMethods->xUnlock(Real(f), lock); }
int CheckReservedLock(sqlite3_file *f, int *out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file *f, int op, void *arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file *f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file *f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file *f, int p, int s, int e, void volatile **out)
{
    return Real(f)->pMethods->xShmMap(Real(f), p, s, e, out);
}
int ShmLock(sqlite3_file *f, int o, int n, int flags) { return Real(f)->pMethods->xShmLock(Real(f), o, n, flags); }
void ShmBarrier(sqlite3_file *f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file *f, int d) { return Real(f)->pMethods->xShmUnmap(Real(f), d); }
int Fetch(sqlite3_file *f, sqlite3_int64 o, int n, void **p) { return Real(f)->pMethods->xFetch(Real(f), o, n, p); }
int Unfetch(sqlite3_file *f, sqlite3_int64 o, void *p) { return Real(f)->pMethods->xUnfetch(Real(f), o, p); }

// A version 3 table, so SQLite may also call the shared-memory and memory-map methods, each of
// which forwards to the real file.
const sqlite3_io_methods kMethods = {3, Close, Read, Write, Truncate, Sync, FileSize, Lock, Unlock,
                                     CheckReservedLock, FileControl, SectorSize, DeviceCharacteristics,
                                     ShmMap, ShmLock, ShmBarrier, ShmUnmap, Fetch, Unfetch};

int Open(sqlite3_vfs *vfs, sqlite3_filename name, sqlite3_file *f, int flags, int *out)
{
    // Cleared first: when the real open fails, SQLite sees no methods and does not call xClose on
    // this file.
    f->pMethods = nullptr;
    const int rc = Root(vfs)->xOpen(Root(vfs), name, Real(f), flags, out);
    if (rc == SQLITE_OK)
        f->pMethods = &kMethods;
    return rc;
}
int Delete(sqlite3_vfs *v, const char *n, int s) { return Root(v)->xDelete(Root(v), n, s); }
int Access(sqlite3_vfs *v, const char *n, int f, int *r) { return Root(v)->xAccess(Root(v), n, f, r); }
int FullPathname(sqlite3_vfs *v, const char *n, int s, char *o) { return Root(v)->xFullPathname(Root(v), n, s, o); }
void *DlOpen(sqlite3_vfs *v, const char *p) { return Root(v)->xDlOpen(Root(v), p); }
void DlError(sqlite3_vfs *v, int s, char *o) { Root(v)->xDlError(Root(v), s, o); }
void (*DlSym(sqlite3_vfs *v, void *h, const char *s))(void) { return Root(v)->xDlSym(Root(v), h, s); }
void DlClose(sqlite3_vfs *v, void *h) { Root(v)->xDlClose(Root(v), h); }
int Randomness(sqlite3_vfs *v, int s, char *o) { return Root(v)->xRandomness(Root(v), s, o); }
int Sleep(sqlite3_vfs *v, int us) { return Root(v)->xSleep(Root(v), us); }
int CurrentTime(sqlite3_vfs *v, double *t) { return Root(v)->xCurrentTime(Root(v), t); }
int GetLastError(sqlite3_vfs *v, int s, char *o) { return Root(v)->xGetLastError(Root(v), s, o); }
int CurrentTimeInt64(sqlite3_vfs *v, sqlite3_int64 *t) { return Root(v)->xCurrentTimeInt64(Root(v), t); }

} // namespace

void Install()
{
    // Built on the first call only, so a later Install registers the same object again as the
    // default.
    static sqlite3_vfs vfs = [] {
        sqlite3_initialize();
        // Looked up before anything is registered, so root is the engine's own default VFS, not
        // this shim.
        sqlite3_vfs *root = sqlite3_vfs_find(nullptr);
        sqlite3_vfs v{};
        // Version 2 fields only; xCurrentTimeInt64 is the last one set.
        v.iVersion = 2;
        v.szOsFile = int(sizeof(FaultFile)) + root->szOsFile;
        v.mxPathname = root->mxPathname;
        v.zName = "orvalin-fault";
        v.pAppData = root;
        v.xOpen = Open;
        v.xDelete = Delete;
        v.xAccess = Access;
        v.xFullPathname = FullPathname;
        v.xDlOpen = DlOpen;
        v.xDlError = DlError;
        v.xDlSym = DlSym;
        v.xDlClose = DlClose;
        v.xRandomness = Randomness;
        v.xSleep = Sleep;
        v.xCurrentTime = CurrentTime;
        v.xGetLastError = GetLastError;
        v.xCurrentTimeInt64 = CurrentTimeInt64;
        return v;
    }();
    sqlite3_vfs_register(&vfs, 1);
}

void Arm(int k)
{
    // Resets fired, so a new plan can fail a call again after an earlier plan fired.
    g_plan = {true, k, false};
}

bool Disarm()
{
    // Read before the reset clears it.
    const bool fired = g_plan.fired;
    g_plan = {};
    return fired;
}

} // namespace fault_vfs
