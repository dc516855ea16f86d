#pragma once

class QFile;

namespace platform::db {

// Forces what was written to `file` (open, unbuffered or flushed) onto the
// disk, so that a crash or power loss right after cannot lose it.
void SyncFile(QFile &file);

} // namespace platform::db
