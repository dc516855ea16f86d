#pragma once

#include <QString>

// The two header writers: each writes its 16 bytes over bytes 0-15 of the
// file at `path` and leaves every byte from 16 on as it is (a shorter file
// grows to 16 bytes). The bytes are flushed to the disk before returning.
// Nothing happens when no file exists at `path`; a file that cannot be opened
// for writing raises "Cannot open file <path>".
void RestoreDbHeader(const QString &path);  // the Jet signature
void DisguiseDbHeader(const QString &path); // the disguise header

