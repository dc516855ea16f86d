#pragma once

#include "platform/db/header_vfs.h"

#include <QString>

// The bank's bytes 0-15, read and written by the program itself. At rest
// they hold the disguise header, while the engine opens the bank the Jet
// signature; a plain database file carries the engine's own magic there.
// The writers check what is there first and write only over the two known
// forms, so that a file that is not a bank never loses a byte; each write is
// flushed to the disk before they return, and every failed step (open, read,
// write, flush) raises platform::Error naming the file.

// The header the engine opens: 00 01 00 00 "Standard Jet".
inline constexpr char kJetSignature[platform::db::kHeaderSize] = {
    0x00, 0x01, 0x00, 0x00, 'S', 't', 'a', 'n', 'd', 'a', 'r', 'd', ' ', 'J', 'e', 't'};

// The header at rest: "HJ" 00 "KALVENTORI" 00 20 20.
inline constexpr char kDisguiseHeader[platform::db::kHeaderSize] = {
    'H', 'J', 0x00, 'K', 'A', 'L', 'V', 'E', 'N', 'T', 'O', 'R', 'I', 0x00, ' ', ' '};

namespace questionbank {

enum class HeaderForm {
    Missing,      // no file at the path
    Disguise,     // the header at rest
    Jet,          // the header the engine opens
    PlainDatabase, // the engine's own magic: a database never disguised
    Unrecognised, // anything else, a file shorter than 16 bytes included
};

HeaderForm ReadHeaderForm(const QString &path);

// The message for a file whose bytes 0-15 are none of the known forms.
QString UnrecognisedBankMessage(const QString &path);

} // namespace questionbank

// The two header writers. Nothing happens when no file exists at `path`; a
// file carrying neither known form is refused with UnrecognisedBankMessage.
void RestoreDbHeader(const QString &path);  // the Jet signature
void DisguiseDbHeader(const QString &path); // the disguise header

// The Jet signature over a plain database file (the engine's own magic), for
// a file already proven to be a bank; refused over anything else.
void SignPlainDatabase(const QString &path);

// After an opening that failed: bytes 0-15 get back the form `before` they
// held before the Jet signature was written over them (the disguise header,
// the engine's own magic), so that a bank the program refused keeps every
// byte. Only the Jet signature is written over; nothing happens for a form
// the signature was not written over. Raises nothing: the opening's error is
// the one to show, and a bank left with the signature opens all the same.
void PutBackHeader(const QString &path, questionbank::HeaderForm before);
