/*
 * Opens one existing database file through the engine's default VFS, then reads, writes and syncs
 * raw bytes of it through the sqlite3_file methods that VFS installs. Open builds a VFS-form
 * filename and a zeroed file object, and Release frees both. Every failure goes through Fail,
 * which raises an Error naming the file, with a reason taken from Reason.
 */
#include "platform/db/vfs_file.h"

#include "platform/error.h"

#include <QDir>
#include <QFileInfo>
#include <cstdlib>
#include <sqlite3.h>

namespace platform::db {

VfsFile::VfsFile(const QString &path, Mode mode) : path_(path)
{
    // A constructor that throws runs no destructor, so whatever Open built before failing is
    // released here.
    try {
        Open(mode);
    } catch (...) {
        Release();
        throw;
    }
}

void VfsFile::Open(Mode mode)
{
    if (QFileInfo(path_).isDir())
        Fail(QStringLiteral("打开"), SQLITE_CANTOPEN);
    sqlite3_initialize();
    vfs_ = sqlite3_vfs_find(nullptr);
    // The engine's VFS expects a full path in the engine's own filename form.
    QByteArray full(vfs_->mxPathname + 1, '\0');
    int rc = vfs_->xFullPathname(vfs_, path_.toUtf8().constData(), int(full.size()), full.data());
    if (rc != SQLITE_OK)
        Fail(QStringLiteral("打开"), rc);
    // The name carries empty URI parameter lists after it, which is the form the VFS expects of a
    // main-database name; Release frees it with sqlite3_free_filename.
    name_ = const_cast<char *>(sqlite3_create_filename(full.constData(), "", "", 0, nullptr));
    if (!name_)
        Fail(QStringLiteral("打开"), SQLITE_NOMEM);

    // The memory is zeroed, so pMethods stays null unless xOpen installs it, and Release then only
    // frees the memory.
    file_ = static_cast<sqlite3_file *>(std::calloc(1, size_t(vfs_->szOsFile)));
    if (!file_)
        Fail(QStringLiteral("打开"), SQLITE_NOMEM);
    // There is no SQLITE_OPEN_CREATE, so a missing file fails instead of being created.
    const int flags = SQLITE_OPEN_MAIN_DB
                      | (mode == Mode::ReadWrite ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY);
    int outFlags = 0;
    rc = vfs_->xOpen(vfs_, name_, file_, flags, &outFlags);
    if (rc == SQLITE_OK && mode == Mode::ReadWrite && (outFlags & SQLITE_OPEN_READONLY)) {
        // The VFS fell back to reading only: the file cannot be written.
        file_->pMethods->xClose(file_);
        // Cleared so that Release does not close the file a second time.
        file_->pMethods = nullptr;
        rc = SQLITE_READONLY;
    }
    if (rc != SQLITE_OK)
        Fail(QStringLiteral("打开"), rc);
}

VfsFile::~VfsFile()
{
    Release();
}

void VfsFile::Release()
{
    if (file_) {
        if (file_->pMethods)
            file_->pMethods->xClose(file_);
        std::free(file_);
        file_ = nullptr;
    }
    sqlite3_free_filename(name_);
    name_ = nullptr;
}

// What went wrong, in the player's words: the engine's own text is English.
QString VfsFile::Reason(int rc)
{
    // The low byte is the primary code, so extended codes such as SQLITE_IOERR_SHORT_READ fall
    // under SQLITE_IOERR; codes not listed show the full number.
    switch (rc & 0xff) {
    case SQLITE_CANTOPEN: return QStringLiteral("打不开");
    case SQLITE_READONLY: return QStringLiteral("只能读取");
    case SQLITE_PERM: return QStringLiteral("没有权限");
    case SQLITE_NOMEM: return QStringLiteral("内存不足");
    case SQLITE_FULL: return QStringLiteral("磁盘已满");
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return QStringLiteral("正被别的程序使用");
    case SQLITE_IOERR: return QStringLiteral("读写出错");
    default: return QStringLiteral("错误代码 %1").arg(rc);
    }
}

void VfsFile::Fail(const QString &what, int rc) const
{
    RaiseError(QStringLiteral("无法%1文件 %2（%3）：请确认文件存在、没有被别的程序占用、磁盘有空间并且可以写入，然后再试一次。")
                   .arg(what, QDir::toNativeSeparators(path_), Reason(rc)));
}

qint64 VfsFile::Size()
{
    sqlite3_int64 size = 0;
    const int rc = file_->pMethods->xFileSize(file_, &size);
    if (rc != SQLITE_OK)
        Fail(QStringLiteral("读取"), rc);
    return size;
}

QByteArray VfsFile::Read(qint64 offset, int size)
{
    // Clamped to the bytes that exist, since the VFS reports a short read as an error: with a file
    // size of 100, offset 90 and size 16 read 10 bytes, and an offset at or past the end gives an
    // empty array.
    const qint64 available = qBound(qint64(0), Size() - offset, qint64(size));
    QByteArray bytes(int(available), '\0');
    if (available == 0)
        return bytes;
    const int rc = file_->pMethods->xRead(file_, bytes.data(), int(available), offset);
    if (rc != SQLITE_OK)
        Fail(QStringLiteral("读取"), rc);
    return bytes;
}

void VfsFile::Write(qint64 offset, const QByteArray &bytes)
{
    const int rc = file_->pMethods->xWrite(file_, bytes.constData(), int(bytes.size()), offset);
    if (rc != SQLITE_OK)
        Fail(QStringLiteral("写入"), rc);
}

void VfsFile::Sync()
{
    const int rc = file_->pMethods->xSync(file_, SQLITE_SYNC_NORMAL);
    if (rc != SQLITE_OK)
        Fail(QStringLiteral("写入"), rc);
}

} // namespace platform::db
