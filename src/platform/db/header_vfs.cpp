#include "platform/db/header_vfs.h"

#include "platform/db/journal_check.h"

#include <QFileInfo>
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace platform::db {

namespace {

constexpr char kSqliteMagic[kHeaderSize + 1] = "SQLite format 3"; // 15 letters and the NUL

// Our VFS: the default VFS it passes everything to and the signatures it maps.
struct HeaderVfs {
    sqlite3_vfs vfs;
    sqlite3_vfs *root;
    char signature[kHeaderSize];
    bool readOnlyAccepted; // whether readOnlySignature opens read-only
    char readOnlySignature[kHeaderSize];
};

// Our file object; the default VFS's file object follows it in memory.
struct HeaderFile {
    sqlite3_file base;
    const char *signature; // of the VFS that opened it
    bool hasHeader;        // bytes 0-15 exist on disk
    const char *name;      // full path; SQLite keeps it valid until the file is closed
    int lock;              // the lock SQLite holds on it (SQLITE_LOCK_...)
};

// The main files this process holds open through the shim. A bank that one
// connection opened with the Jet signature (and that start-up has disguised
// since) may be opened by further connections of the same process: it is in
// use, not at rest.
class OpenBanks {
public:
    void Add(HeaderFile *file)
    {
        const std::lock_guard lock(mutex_);
        files_.emplace(file->name, file);
    }
    void Remove(HeaderFile *file)
    {
        const std::lock_guard lock(mutex_);
        const auto [first, last] = files_.equal_range(file->name);
        for (auto it = first; it != last; ++it) {
            if (it->second == file) {
                files_.erase(it);
                return;
            }
        }
    }
    bool Contains(const char *name)
    {
        const std::lock_guard lock(mutex_);
        return files_.count(name) > 0;
    }
    // The opening of the file `name` that holds SQLite's exclusive lock on
    // it, as SQLite does while it plays a hot journal; null when none does.
    // The file stays open while its connection works on the calling thread.
    HeaderFile *ExclusiveHolder(const std::string &name)
    {
        const std::lock_guard lock(mutex_);
        const auto [first, last] = files_.equal_range(name);
        for (auto it = first; it != last; ++it) {
            if (it->second->lock == SQLITE_LOCK_EXCLUSIVE)
                return it->second;
        }
        return nullptr;
    }

private:
    std::mutex mutex_;
    std::multimap<std::string, HeaderFile *> files_;
};

OpenBanks &HeldOpen()
{
    static OpenBanks banks;
    return banks;
}

sqlite3_file *Real(sqlite3_file *file)
{
    return reinterpret_cast<sqlite3_file *>(reinterpret_cast<HeaderFile *>(file) + 1);
}

sqlite3_vfs *Root(sqlite3_vfs *vfs)
{
    return static_cast<HeaderVfs *>(vfs->pAppData)->root;
}

// ---- hot journals that belong to another state of the file ----

// The journals kept aside and not yet asked about.
class KeptJournals {
public:
    void Add(JournalSetAside journal)
    {
        const std::lock_guard lock(mutex_);
        journals_.append(std::move(journal));
    }
    QList<JournalSetAside> Take(const QString &database)
    {
        const QString wanted = QFileInfo(database).absoluteFilePath();
        const std::lock_guard lock(mutex_);
        QList<JournalSetAside> taken;
        for (qsizetype i = 0; i < journals_.size();) {
            if (QFileInfo(journals_.at(i).database).absoluteFilePath() == wanted)
                taken.append(journals_.takeAt(i));
            else
                ++i;
        }
        return taken;
    }

private:
    std::mutex mutex_;
    QList<JournalSetAside> journals_;
};

KeptJournals &Kept()
{
    static KeptJournals journals;
    return journals;
}

std::filesystem::path FsPath(const std::string &utf8)
{
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// A file opened read-only through the default VFS, read in pieces.
class RootFileReader {
public:
    RootFileReader(sqlite3_vfs *root, const char *name)
        : memory_((size_t(root->szOsFile) + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t)),
          file_(reinterpret_cast<sqlite3_file *>(memory_.data()))
    {
        int flags = 0;
        open_ = root->xOpen(root, name, file_, SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_JOURNAL, &flags)
                == SQLITE_OK;
        if (open_ && file_->pMethods->xFileSize(file_, &size_) != SQLITE_OK)
            size_ = -1;
    }
    ~RootFileReader()
    {
        if (open_ && file_->pMethods)
            file_->pMethods->xClose(file_);
    }
    RootFileReader(const RootFileReader &) = delete;
    RootFileReader &operator=(const RootFileReader &) = delete;

    bool Usable() const { return open_ && size_ >= 0; }
    sqlite3_int64 Size() const { return size_; }
    bool Read(std::int64_t offset, int size, unsigned char *out) const
    {
        return file_->pMethods->xRead(file_, out, size, offset) == SQLITE_OK;
    }

private:
    std::vector<std::max_align_t> memory_;
    sqlite3_file *file_;
    bool open_ = false;
    sqlite3_int64 size_ = -1;
};

enum class JournalFate { Play, KeptAside, CannotKeepAside };

// Called when SQLite asks whether the file `name` exists: when it is the
// journal of a main file this process holds with the exclusive lock, SQLite
// is about to play it (it takes that lock for nothing else while a journal
// lies there). A journal that does not belong to the file is renamed aside.
JournalFate KeepForeignJournalAside(sqlite3_vfs *root, const char *name)
{
    static const std::string kSuffix = "-journal";
    const std::string journal = name;
    if (journal.size() <= kSuffix.size() || journal.compare(journal.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0)
        return JournalFate::Play;
    const std::string database = journal.substr(0, journal.size() - kSuffix.size());
    HeaderFile *holder = HeldOpen().ExclusiveHolder(database);
    if (!holder)
        return JournalFate::Play;
    {
        // Closed again before the journal is renamed: Windows renames no
        // file that is open.
        const RootFileReader reader(root, name);
        if (!reader.Usable())
            return JournalFate::Play; // SQLite reports what is wrong with it
        sqlite3_file *real = Real(&holder->base);
        const bool belongs = JournalBelongsToDatabase(
            [&reader](std::int64_t offset, int size, unsigned char *out) { return reader.Read(offset, size, out); },
            reader.Size(),
            [real](std::int64_t offset, int size, unsigned char *out) {
                return real->pMethods->xRead(real, out, size, offset) == SQLITE_OK;
            });
        if (belongs)
            return JournalFate::Play;
    }

    std::error_code error;
    std::string keptAs = journal + ".foreign";
    for (int n = 2; std::filesystem::exists(FsPath(keptAs), error) || error; ++n) {
        if (error || n > 1000)
            return JournalFate::CannotKeepAside;
        keptAs = journal + ".foreign-" + std::to_string(n);
    }
    std::filesystem::rename(FsPath(journal), FsPath(keptAs), error);
    if (error)
        return JournalFate::CannotKeepAside;
    Kept().Add({QString::fromStdString(database), QString::fromStdString(journal), QString::fromStdString(keptAs)});
    return JournalFate::KeptAside;
}

int RealSize(sqlite3_file *real, sqlite3_int64 *size)
{
    return real->pMethods->xFileSize(real, size);
}

// ---- io methods of the main database file ----

int Close(sqlite3_file *file)
{
    auto *header = reinterpret_cast<HeaderFile *>(file);
    if (header->name != nullptr)
        HeldOpen().Remove(header);
    sqlite3_file *real = Real(file);
    return real->pMethods->xClose(real);
}

int Read(sqlite3_file *file, void *buffer, int amount, sqlite3_int64 offset)
{
    sqlite3_file *real = Real(file);
    const int rc = real->pMethods->xRead(real, buffer, amount, offset);
    if (offset >= kHeaderSize || (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ))
        return rc;
    bool asDatabase = rc == SQLITE_OK;
    if (!asDatabase) {
        // A short read: only a file with pages beyond the reserved bytes
        // shows SQLite's magic; one holding just those bytes reads as empty.
        sqlite3_int64 size = 0;
        asDatabase = RealSize(real, &size) == SQLITE_OK && size > kHeaderSize;
    }
    auto *bytes = static_cast<char *>(buffer);
    const sqlite3_int64 end = std::min<sqlite3_int64>(offset + amount, kHeaderSize);
    for (sqlite3_int64 i = offset; i < end; ++i)
        bytes[i - offset] = asDatabase ? kSqliteMagic[i] : '\0';
    return rc;
}

int Write(sqlite3_file *file, const void *buffer, int amount, sqlite3_int64 offset)
{
    auto *header = reinterpret_cast<HeaderFile *>(file);
    sqlite3_file *real = Real(file);
    // A new file gets the signature in bytes 0-15 with its first write,
    // whichever page that is, so that it can be opened again.
    if (!header->hasHeader) {
        const int rc = real->pMethods->xWrite(real, header->signature, kHeaderSize, 0);
        if (rc != SQLITE_OK)
            return rc;
        header->hasHeader = true;
    }
    if (offset >= kHeaderSize)
        return real->pMethods->xWrite(real, buffer, amount, offset);
    // SQLite never writes bytes 0-15.
    if (offset + amount <= kHeaderSize)
        return SQLITE_OK;
    const int skip = int(kHeaderSize - offset);
    return real->pMethods->xWrite(real, static_cast<const char *>(buffer) + skip, amount - skip,
                                  kHeaderSize);
}

int Truncate(sqlite3_file *file, sqlite3_int64 size)
{
    sqlite3_file *real = Real(file);
    if (size >= kHeaderSize)
        return real->pMethods->xTruncate(real, size);
    // Never cut into the reserved bytes, and never grow a file to them.
    sqlite3_int64 current = 0;
    const int rc = RealSize(real, &current);
    if (rc != SQLITE_OK || current <= kHeaderSize)
        return rc;
    return real->pMethods->xTruncate(real, kHeaderSize);
}

int Sync(sqlite3_file *file, int flags)
{
    sqlite3_file *real = Real(file);
    return real->pMethods->xSync(real, flags);
}

int FileSize(sqlite3_file *file, sqlite3_int64 *size)
{
    const int rc = RealSize(Real(file), size);
    if (rc == SQLITE_OK && *size <= kHeaderSize)
        *size = 0;
    return rc;
}

int Lock(sqlite3_file *file, int lock)
{
    sqlite3_file *real = Real(file);
    const int rc = real->pMethods->xLock(real, lock);
    if (rc == SQLITE_OK)
        reinterpret_cast<HeaderFile *>(file)->lock = lock;
    return rc;
}

int Unlock(sqlite3_file *file, int lock)
{
    sqlite3_file *real = Real(file);
    const int rc = real->pMethods->xUnlock(real, lock);
    if (rc == SQLITE_OK)
        reinterpret_cast<HeaderFile *>(file)->lock = lock;
    return rc;
}

int CheckReservedLock(sqlite3_file *file, int *reserved)
{
    sqlite3_file *real = Real(file);
    return real->pMethods->xCheckReservedLock(real, reserved);
}

int FileControl(sqlite3_file *file, int op, void *arg)
{
    sqlite3_file *real = Real(file);
    return real->pMethods->xFileControl(real, op, arg);
}

int SectorSize(sqlite3_file *file)
{
    sqlite3_file *real = Real(file);
    return real->pMethods->xSectorSize(real);
}

int DeviceCharacteristics(sqlite3_file *file)
{
    sqlite3_file *real = Real(file);
    // A batch-atomic write would bypass the byte mapping.
    return real->pMethods->xDeviceCharacteristics(real) & ~SQLITE_IOCAP_BATCH_ATOMIC;
}

int ShmMap(sqlite3_file *file, int page, int pageSize, int extend, void volatile **out)
{
    sqlite3_file *real = Real(file);
    if (real->pMethods->iVersion < 2 || !real->pMethods->xShmMap)
        return SQLITE_IOERR_SHMMAP;
    return real->pMethods->xShmMap(real, page, pageSize, extend, out);
}

int ShmLock(sqlite3_file *file, int offset, int n, int flags)
{
    sqlite3_file *real = Real(file);
    if (real->pMethods->iVersion < 2 || !real->pMethods->xShmLock)
        return SQLITE_IOERR_SHMLOCK;
    return real->pMethods->xShmLock(real, offset, n, flags);
}

void ShmBarrier(sqlite3_file *file)
{
    sqlite3_file *real = Real(file);
    if (real->pMethods->iVersion >= 2 && real->pMethods->xShmBarrier)
        real->pMethods->xShmBarrier(real);
}

int ShmUnmap(sqlite3_file *file, int deleteFlag)
{
    sqlite3_file *real = Real(file);
    if (real->pMethods->iVersion < 2 || !real->pMethods->xShmUnmap)
        return SQLITE_OK;
    return real->pMethods->xShmUnmap(real, deleteFlag);
}

// Memory-mapped pages would show the raw bytes 0-15: always read through xRead.
int Fetch(sqlite3_file *, sqlite3_int64, int, void **page)
{
    *page = nullptr;
    return SQLITE_OK;
}

int Unfetch(sqlite3_file *, sqlite3_int64, void *)
{
    return SQLITE_OK;
}

const sqlite3_io_methods kMethods = {
    3, Close, Read, Write, Truncate, Sync, FileSize, Lock, Unlock, CheckReservedLock,
    FileControl, SectorSize, DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap,
    Fetch, Unfetch,
};

// ---- the VFS ----

bool HeaderAccepted(sqlite3_file *real, int flags, const HeaderVfs &shim, bool *hasHeader)
{
    sqlite3_int64 size = 0;
    if (RealSize(real, &size) != SQLITE_OK)
        return false;
    *hasHeader = size >= kHeaderSize;
    if (size == 0)
        return (flags & SQLITE_OPEN_CREATE) != 0;
    if (size < kHeaderSize)
        return false;
    char header[kHeaderSize];
    if (real->pMethods->xRead(real, header, kHeaderSize, 0) != SQLITE_OK)
        return false;
    if (std::memcmp(header, shim.signature, kHeaderSize) == 0)
        return true;
    return shim.readOnlyAccepted && (flags & SQLITE_OPEN_READONLY) != 0
           && std::memcmp(header, shim.readOnlySignature, kHeaderSize) == 0;
}

int Open(sqlite3_vfs *vfs, const char *name, sqlite3_file *file, int flags, int *outFlags)
{
    sqlite3_vfs *root = Root(vfs);
    if (!(flags & SQLITE_OPEN_MAIN_DB))
        return root->xOpen(root, name, file, flags, outFlags);

    file->pMethods = nullptr;
    sqlite3_file *real = Real(file);
    int rc = root->xOpen(root, name, real, flags, outFlags);
    if (rc != SQLITE_OK)
        return rc;
    auto *header = reinterpret_cast<HeaderFile *>(file);
    const HeaderVfs &shim = *static_cast<HeaderVfs *>(vfs->pAppData);
    header->signature = shim.signature;
    header->name = name;
    header->hasHeader = false;
    header->lock = SQLITE_LOCK_NONE;
    const bool held = name != nullptr && HeldOpen().Contains(name);
    if (!HeaderAccepted(real, flags, shim, &header->hasHeader) && !held) {
        real->pMethods->xClose(real);
        return SQLITE_NOTADB;
    }
    if (name != nullptr)
        HeldOpen().Add(header);
    file->pMethods = &kMethods;
    return SQLITE_OK;
}

int Delete(sqlite3_vfs *vfs, const char *name, int syncDir)
{
    return Root(vfs)->xDelete(Root(vfs), name, syncDir);
}

int Access(sqlite3_vfs *vfs, const char *name, int flags, int *result)
{
    const int rc = Root(vfs)->xAccess(Root(vfs), name, flags, result);
    if (rc != SQLITE_OK || flags != SQLITE_ACCESS_EXISTS || !*result)
        return rc;
    switch (KeepForeignJournalAside(Root(vfs), name)) {
    case JournalFate::Play:
        return SQLITE_OK;
    case JournalFate::KeptAside:
        *result = 0; // SQLite goes on with the database as it is
        return SQLITE_OK;
    case JournalFate::CannotKeepAside:
        return SQLITE_IOERR_ACCESS; // neither played nor lost: the opening fails
    }
    return rc;
}

int FullPathname(sqlite3_vfs *vfs, const char *name, int size, char *out)
{
    return Root(vfs)->xFullPathname(Root(vfs), name, size, out);
}

void *DlOpen(sqlite3_vfs *vfs, const char *path)
{
    return Root(vfs)->xDlOpen(Root(vfs), path);
}

void DlError(sqlite3_vfs *vfs, int size, char *out)
{
    Root(vfs)->xDlError(Root(vfs), size, out);
}

void (*DlSym(sqlite3_vfs *vfs, void *handle, const char *symbol))(void)
{
    return Root(vfs)->xDlSym(Root(vfs), handle, symbol);
}

void DlClose(sqlite3_vfs *vfs, void *handle)
{
    Root(vfs)->xDlClose(Root(vfs), handle);
}

int Randomness(sqlite3_vfs *vfs, int size, char *out)
{
    return Root(vfs)->xRandomness(Root(vfs), size, out);
}

int Sleep(sqlite3_vfs *vfs, int microseconds)
{
    return Root(vfs)->xSleep(Root(vfs), microseconds);
}

int CurrentTime(sqlite3_vfs *vfs, double *now)
{
    return Root(vfs)->xCurrentTime(Root(vfs), now);
}

int GetLastError(sqlite3_vfs *vfs, int size, char *out)
{
    return Root(vfs)->xGetLastError ? Root(vfs)->xGetLastError(Root(vfs), size, out) : 0;
}

int CurrentTimeInt64(sqlite3_vfs *vfs, sqlite3_int64 *now)
{
    sqlite3_vfs *root = Root(vfs);
    if (root->iVersion >= 2 && root->xCurrentTimeInt64)
        return root->xCurrentTimeInt64(root, now);
    double day = 0;
    const int rc = root->xCurrentTime(root, &day);
    *now = sqlite3_int64(day * 86400000.0);
    return rc;
}

} // namespace

QList<JournalSetAside> TakeJournalsSetAside(const QString &database)
{
    return Kept().Take(database);
}

const char *RegisterHeaderVfs(const char *name, const char (&signature)[kHeaderSize],
                              const char *readOnlySignature)
{
    sqlite3_initialize();
    static std::mutex registering;
    const std::lock_guard<std::mutex> lock(registering);
    if (sqlite3_vfs *registered = sqlite3_vfs_find(name))
        return registered->zName;
    // The engine keeps using a registered VFS for as long as the process runs.
    auto *shim = new HeaderVfs{};
    sqlite3_vfs *root = sqlite3_vfs_find(nullptr);
    shim->root = root;
    std::memcpy(shim->signature, signature, kHeaderSize);
    shim->readOnlyAccepted = readOnlySignature != nullptr;
    if (readOnlySignature)
        std::memcpy(shim->readOnlySignature, readOnlySignature, kHeaderSize);
    sqlite3_vfs &vfs = shim->vfs;
    vfs.iVersion = 2;
    vfs.szOsFile = int(sizeof(HeaderFile)) + root->szOsFile;
    vfs.mxPathname = root->mxPathname;
    vfs.zName = qstrdup(name);
    vfs.pAppData = shim;
    vfs.xOpen = Open;
    vfs.xDelete = Delete;
    vfs.xAccess = Access;
    vfs.xFullPathname = FullPathname;
    vfs.xDlOpen = DlOpen;
    vfs.xDlError = DlError;
    vfs.xDlSym = DlSym;
    vfs.xDlClose = DlClose;
    vfs.xRandomness = Randomness;
    vfs.xSleep = Sleep;
    vfs.xCurrentTime = CurrentTime;
    vfs.xGetLastError = GetLastError;
    vfs.xCurrentTimeInt64 = CurrentTimeInt64;
    sqlite3_vfs_register(&vfs, 0);
    return vfs.zName;
}

} // namespace platform::db
