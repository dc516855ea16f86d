#pragma once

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
//  - Journal, WAL and temporary files pass through unchanged: they hold plain
//    page images.
namespace platform::db {

inline constexpr int kHeaderSize = 16;

// Registers (not as the default) a shim VFS called `name` that maps
// `signature` on disk to SQLite's magic, and returns the name to open
// databases with. A name registered before keeps the signature it was
// registered with.
const char *RegisterHeaderVfs(const char *name, const char (&signature)[kHeaderSize]);

} // namespace platform::db
