#pragma once

// Checks that tell a whole bank of this program from a damaged file or from
// any other database, without changing a byte of it.

#include <QString>

namespace questionbank {

// Whether the file's length is what the engine's own header in it says (page
// size times page count); false for a file cut short by an unfinished copy
// or too short to hold a first page.
bool LengthMatchesPages(const QString &path);

// Whether the file is shorter than the engine's own header in it says (page
// size times page count, when the engine trusts that count): the end of the
// bank is missing, as an unfinished copy leaves it.
bool IsCutShort(const QString &path);
// How a damage report names that.
QString CutShortDamage();

// Opens the database at `path` read-only through the VFS named `vfs` (null:
// the engine's default) and checks it is a bank of this program: the
// engine's quick check passes and `password` opens it. Raises platform::Error
// saying what is wrong.
void VerifyWholeBank(const QString &path, const char *vfs, const QString &password);

// Why the file at `path`, a bank of this program by its header (the disguise
// or the Jet signature), is damaged: its end is missing, or the engine finds
// its pages damaged (read-only, through the bank's VFS). Empty when it is
// not damaged, not a bank of this program, or cannot be read for another
// reason (in use, missing): only proven damage is reported.
QString DamageOf(const QString &path);

} // namespace questionbank
