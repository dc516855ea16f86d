#pragma once

// Reading files a player names (a file to merge or import) without trusting
// them to be files: a pipe would block the reader for ever, a device such as
// /dev/zero never ends, and a huge file would fill the memory.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <memory>

namespace platform {

// `path` opened for reading when it is a regular file (or a symbolic link to
// one). A folder, a pipe, a device or a socket raises Error naming it, and
// so does a file that cannot be opened; opening never waits for a writer.
std::unique_ptr<QFile> OpenRegularFile(const QString &path);

// The whole of the regular file `path` when it holds at most `maxBytes`
// bytes; a larger one raises Error naming it and the limit, before anything
// is read into memory.
QByteArray ReadRegularFile(const QString &path, qint64 maxBytes);

// The rest of the open `file`, at most `maxBytes` bytes; more raises Error
// as ReadRegularFile does.
QByteArray ReadAtMost(QFile &file, qint64 maxBytes);

} // namespace platform
