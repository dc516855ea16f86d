#pragma once

#include <QByteArray>
#include <QString>

// Texts are shown and stored as Unicode, but every length the program counts
// is a GBK byte count (a Chinese character is 2 bytes, an ASCII character 1),
// and the files it writes for players are GBK text.
namespace platform {

// Number of bytes `text` takes in GBK. Characters GBK lacks count as their
// GB18030 length (GB18030 is GBK's superset and byte-identical on GBK text).
int GbkByteLength(const QString &text);

// `text` in GB18030: byte-identical to GBK for every GBK character, and keeps
// the characters GBK lacks instead of losing them.
QByteArray ToGbk(const QString &text);

// Decodes GBK / GB18030 bytes.
QString FromGbk(const QByteArray &bytes);

// Decodes a text file's bytes: UTF-8 (with or without byte-order mark) when
// the bytes are valid UTF-8, otherwise GBK.
QString DecodeTextFile(const QByteArray &bytes);

} // namespace platform
