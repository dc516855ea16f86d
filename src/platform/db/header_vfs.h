#pragma once

#include <QList>
#include <QString>

// A shim VFS over SQLite's default one for a database's main file, told the
// 16-byte signature the file carries on disk in place of SQLite's magic.
// Bytes 0-15 of the file belong to the program (which may write other bytes
// there while the file is open), every byte from 16 on to SQLite.
//  - Open: the main database file opens only when its bytes 0-15 on disk are
//    the signature (or it is a new, empty file opened with CREATE, whose
//    first write puts the signature on disk); anything else is refused with
//    SQLITE_NOTADB. The check is made at open time only: afterwards the
//    program may write other bytes over 0-15 while SQLite keeps the file open.
//    A file this process already holds open through the shim opens again
//    whatever its header (a second connection to the database in use, for
//    work off the user-interface thread).
//  - Reads: SQLite always sees its own magic "SQLite format 3\0" in 0-15.
//  - Writes: SQLite never writes bytes 0-15 to disk (they are dropped).
//  - Size: a file holding only the 16 reserved bytes counts as empty, and a
//    truncation never cuts into them.
//  - Read-only: a main file opened read-only (SQLITE_OPEN_READONLY) also
//    opens when bytes 0-15 hold the VFS's read-only signature (the form the
//    file rests in): nothing is written to it, and SQLite sees its magic.
//  - Journal, WAL and temporary files pass through unchanged: they hold plain
//    page images.
//  - A hot journal (one left by a write that did not finish) that SQLite is
//    about to play into a main file opened through the shim is first checked
//    against that file (journal_check.h). One that does not belong to it is
//    renamed aside, "<journal>.foreign" ("-2", "-3", ... when taken), instead
//    of being played; SQLite then goes on with the file as it is.
namespace platform::db {

inline constexpr int kHeaderSize = 16;

// Registers (not as the default) a shim VFS called `name` that maps
// `signature` on disk to SQLite's magic, and returns the name to open
// databases with; `readOnlySignature` (16 bytes, or null) is accepted too
// for read-only openings. A name registered before keeps the signatures it
// was registered with.
const char *RegisterHeaderVfs(const char *name, const char (&signature)[kHeaderSize],
                              const char *readOnlySignature = nullptr);

// A journal the shim kept aside instead of playing it.
struct JournalSetAside {
    QString database; // the main file, as SQLite named it (a full path)
    QString journal;  // where the journal was
    QString keptAs;   // where it is now
};

// The journals set aside beside the main file `database` (any path naming
// it) since the last call, which forgets them.
QList<JournalSetAside> TakeJournalsSetAside(const QString &database);

} // namespace platform::db
