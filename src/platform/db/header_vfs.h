#pragma once

#include <QString>

// A shim VFS over SQLite's default one for the question bank's main file.
// Bytes 0-15 of the bank belong to the program (a disguise header at rest, the
// Jet signature while it is being opened), every byte from 16 on to SQLite.
//  - Open: the main database file opens only when its bytes 0-15 on disk are
//    the Jet signature (or it is a new, empty file opened with CREATE, whose
//    first write puts the Jet signature on disk); anything else is refused
//    with SQLITE_NOTADB. The check is made at open time only: afterwards the
//    program may write the disguise header over bytes 0-15 while SQLite keeps
//    the file open. A file this process already holds open through the shim
//    opens again whatever its header (a second connection to the bank in use,
//    for work off the user-interface thread).
//  - Reads: SQLite always sees its own magic "SQLite format 3\0" in 0-15.
//  - Writes: SQLite never writes bytes 0-15 to disk (they are dropped).
//  - Size: a file holding only the 16 reserved bytes counts as empty, and a
//    truncation never cuts into them.
//  - Journal, WAL and temporary files pass through unchanged: they hold plain
//    page images.
namespace platform::db {

inline constexpr int kHeaderSize = 16;

// The header the engine opens: 00 01 00 00 "Standard Jet".
inline constexpr char kJetSignature[kHeaderSize] = {
    0x00, 0x01, 0x00, 0x00, 'S', 't', 'a', 'n', 'd', 'a', 'r', 'd', ' ', 'J', 'e', 't'};

// The header at rest: "HJ" 00 "KALVENTORI" 00 20 20.
inline constexpr char kDisguiseHeader[kHeaderSize] = {
    'H', 'J', 0x00, 'K', 'A', 'L', 'V', 'E', 'N', 'T', 'O', 'R', 'I', 0x00, ' ', ' '};

// The name of the shim VFS, registered (not as the default) on first use.
const char *HeaderVfsName();

// The message for a bank the shim refused to open.
QString HeaderRefusedMessage(const QString &path);

} // namespace platform::db
