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

// A text file's bytes read as text. A file is UTF-8, GB18030 (GBK's
// superset) or UTF-16, decided per file:
// - a byte-order mark names the encoding;
// - bytes holding NULs are UTF-16 (NULs at odd offsets little-endian, at
//   even ones big-endian) when they read as such without a NUL character,
//   and are refused otherwise: no text file holds NULs;
// - a strictly valid UTF-8 reading wins, unless the bytes are also valid
//   GB18030 and that reading holds far more common Chinese characters (the
//   3 755 of GB 2312's first level): more than twice as many, making up
//   most of its characters beyond ASCII (a short GBK text can be valid UTF-8
//   by chance; rare characters in UTF-8 read as GB18030 give a few common
//   ones among many others);
// - otherwise the one valid reading; when neither is valid, nothing is
//   decoded and `badLine` names the first line the reading with more common
//   characters cannot read.
struct DecodedFile {
    QString text;    // empty when badLine is set
    int badLine = 0; // 1-based; 0 when the whole file was read
};
DecodedFile DecodeTextFile(const QByteArray &bytes);

// Number of common Chinese characters (GB 2312's first level) in `text`.
int CountCommonHanzi(const QString &text);

} // namespace platform
