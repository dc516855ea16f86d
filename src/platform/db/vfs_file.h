#pragma once

#include <QByteArray>
#include <QString>

struct sqlite3_file;
struct sqlite3_vfs;

namespace platform::db {

// A file opened through the engine's default VFS, for the few bytes of a
// database file the program reads and writes itself (its 16-byte header).
// Going through the VFS rather than the C library keeps the engine's locks
// intact: on POSIX, closing any descriptor of a file drops every lock the
// process holds on it, and the engine's VFS defers such a close while one of
// its connections holds a lock. Every failure raises platform::Error naming
// the file.
class VfsFile {
public:
    enum class Mode { ReadOnly, ReadWrite };

    // Opens the existing file at `path`; never creates one.
    VfsFile(const QString &path, Mode mode);
    ~VfsFile();
    VfsFile(const VfsFile &) = delete;
    VfsFile &operator=(const VfsFile &) = delete;

    qint64 Size();
    // Up to `size` bytes from `offset`: fewer at the end of the file.
    QByteArray Read(qint64 offset, int size);
    void Write(qint64 offset, const QByteArray &bytes);
    // Forces what was written onto the disk.
    void Sync();

private:
    void Open(Mode mode);
    void Release();
    static QString Reason(int rc);
    [[noreturn]] void Fail(const QString &what, int rc) const;

    QString path_;
    sqlite3_vfs *vfs_ = nullptr;
    char *name_ = nullptr;
    sqlite3_file *file_ = nullptr;
};

} // namespace platform::db
