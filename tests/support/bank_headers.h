#pragma once

// The two forms of a bank's bytes 0-15, as the store tests compare them.

#include "questionbank/store/header_writer.h"

#include <QByteArray>

inline const QByteArray kJet(questionbank::bank_header::kJetSignature, platform::db::kHeaderSize);
inline const QByteArray kDisguise(questionbank::bank_header::kDisguiseHeader, platform::db::kHeaderSize);
