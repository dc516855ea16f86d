/*
 * Pushes a QFile's buffered writes to the operating system, then asks it to commit them to disk.
 */
#include "platform/db/file_sync.h"

#include <QFile>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace platform::db {

void SyncFile(QFile &file)
{
    file.flush();
    const int fd = file.handle();
    // A file that is not open has no descriptor, so nothing is synced.
    if (fd < 0)
        return;
#ifdef Q_OS_WIN
    _commit(fd);
#else
    ::fsync(fd);
#endif
}

} // namespace platform::db
