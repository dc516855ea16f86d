#pragma once

// Checks that tell a whole bank of this program from a damaged file or from
// any other database, without changing a byte of it.

#include <QString>

namespace questionbank {

// Whether the file's length is what the engine's own header in it says (page
// size times page count); false for a file cut short by an unfinished copy
// or too short to hold a first page.
bool LengthMatchesPages(const QString &path);

// Opens the database at `path` read-only through the VFS named `vfs` (null:
// the engine's default) and checks it is a bank of this program: the
// engine's quick check passes and `password` opens it. Raises platform::Error
// saying what is wrong.
void VerifyWholeBank(const QString &path, const char *vfs, const QString &password);

} // namespace questionbank
