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

// A text file's bytes read as text. A file is UTF-8 (with or without
// byte-order mark) or GB18030 (GBK's superset), decided per file: the reading
// with more common Chinese characters (the 3 755 of GB 2312's first level)
// wins, and on a tie the one that reads every byte, UTF-8 before GB18030.
// When the winning reading meets bytes it cannot read, nothing is decoded and
// `badLine` names the first line holding such bytes.
struct DecodedFile {
    QString text;    // empty when badLine is set
    int badLine = 0; // 1-based; 0 when the whole file was read
};
DecodedFile DecodeTextFile(const QByteArray &bytes);

// Number of common Chinese characters (GB 2312's first level) in `text`.
int CountCommonHanzi(const QString &text);

} // namespace platform
