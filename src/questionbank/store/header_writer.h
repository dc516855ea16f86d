#pragma once

#include "platform/db/header_vfs.h"

#include <QString>

// Bytes 0-15 of a bank on disk: the Jet signature while it is being opened
// (the header-mapping VFS opens nothing else), the disguise header at rest.

// The header the engine opens: 00 01 00 00 "Standard Jet".
inline constexpr char kJetSignature[platform::db::kHeaderSize] = {
    0x00, 0x01, 0x00, 0x00, 'S', 't', 'a', 'n', 'd', 'a', 'r', 'd', ' ', 'J', 'e', 't'};

// The header at rest: "HJ" 00 "KALVENTORI" 00 20 20.
inline constexpr char kDisguiseHeader[platform::db::kHeaderSize] = {
    'H', 'J', 0x00, 'K', 'A', 'L', 'V', 'E', 'N', 'T', 'O', 'R', 'I', 0x00, ' ', ' '};

// The two header writers: each writes its 16 bytes over bytes 0-15 of the
// file at `path` and leaves every byte from 16 on as it is (a shorter file
// grows to 16 bytes). The bytes are flushed to the disk before returning.
// Nothing happens when no file exists at `path`; a file that cannot be opened
// for writing raises "Cannot open file <path>".
void RestoreDbHeader(const QString &path);  // the Jet signature
void DisguiseDbHeader(const QString &path); // the disguise header

