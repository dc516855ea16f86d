#include "platform/gbk_text.h"

#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

#ifdef Q_OS_WIN
#include "platform/gb18030_codec.h"
#endif

namespace platform {
namespace {

// GB18030 agrees with GBK byte for byte on every character GBK has, and
// encodes every other character as well. Debian's Qt converts it with ICU;
// Qt for Windows is built without ICU, so there the tables computed from ICU
// at build time convert it (gb18030_codec.h).
#ifndef Q_OS_WIN
constexpr const char *kGbkCodec = "GB18030";
#endif

} // namespace

int GbkByteLength(const QString &text)
{
    return int(ToGbk(text).size());
}

QByteArray ToGbk(const QString &text)
{
#ifdef Q_OS_WIN
    return gb18030::Encode(text);
#else
    QStringEncoder encoder(kGbkCodec);
    return encoder.encode(text);
#endif
}

QString FromGbk(const QByteArray &bytes)
{
#ifdef Q_OS_WIN
    return gb18030::Decode(bytes);
#else
    QStringDecoder decoder(kGbkCodec, QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
#endif
}

namespace {

// A strict reading of `bytes`: `ok` is false when some bytes are not valid
// in the encoding (the text then holds replacement characters).
struct Reading {
    QString text;
    bool ok = false;
};

Reading ReadUtf8(const QByteArray &bytes)
{
    // The decoder drops a leading byte-order mark; being stateless, it counts a
    // sequence cut off at the end as an error instead of holding it back.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    Reading reading;
    reading.text = utf8.decode(bytes);
    reading.ok = !utf8.hasError();
    return reading;
}

Reading ReadGb18030(const QByteArray &bytes)
{
    // GB18030 maps every valid sequence to one character and back, so the
    // bytes are valid exactly when they come back unchanged.
    Reading reading;
    reading.text = FromGbk(bytes);
    reading.ok = ToGbk(reading.text) == bytes;
    return reading;
}

// The 1-based number of the first line that `read` cannot read. Lines end at
// CR LF, LF or CR; neither byte occurs inside a character of either encoding.
int FirstBadLine(const QByteArray &bytes, Reading (*read)(const QByteArray &))
{
    int line = 1;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= bytes.size(); ++i) {
        const bool end = i == bytes.size();
        if (!end && bytes[i] != '\n' && bytes[i] != '\r')
            continue;
        if (!read(bytes.mid(start, i - start)).ok)
            return line;
        if (!end && bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
        ++line;
    }
    return line - 1; // only reached when the file as a whole is unreadable
}

} // namespace

int CountCommonHanzi(const QString &text)
{
    // GB 2312's first level: lead bytes B0-D7, trail bytes A1-FE (D7 ends at F9).
    static const QSet<char16_t> common = [] {
        QSet<char16_t> set;
        for (int lead = 0xB0; lead <= 0xD7; ++lead) {
            for (int trail = 0xA1; trail <= (lead == 0xD7 ? 0xF9 : 0xFE); ++trail) {
                const QString one = FromGbk(QByteArray(1, char(lead)) + char(trail));
                if (one.size() == 1)
                    set.insert(one.at(0).unicode());
            }
        }
        return set;
    }();
    int n = 0;
    for (const QChar c : text)
        n += common.contains(c.unicode()) ? 1 : 0;
    return n;
}

namespace {

const QByteArray kUtf8Mark("\xEF\xBB\xBF");
const QByteArray kUtf16LittleMark("\xFF\xFE");
const QByteArray kUtf16BigMark("\xFE\xFF");

Reading ReadUtf16(const QByteArray &bytes, QStringConverter::Encoding encoding)
{
    Reading reading;
    if (bytes.size() % 2 != 0)
        return reading;
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    reading.text = decoder.decode(bytes);
    // Other bytes with NULs among them (a picture, a program) read as
    // UTF-16 too, but hold control characters no text has.
    const bool controls = std::any_of(reading.text.cbegin(), reading.text.cend(), [](QChar c) {
        return c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r');
    });
    reading.ok = !decoder.hasError() && reading.text.isValidUtf16() && !controls;
    return reading;
}

// The byte order of UTF-16 text without a mark: ASCII characters put their
// NUL byte second in little-endian order, first in big-endian.
QStringConverter::Encoding Utf16OrderByNuls(const QByteArray &bytes)
{
    qsizetype even = 0;
    qsizetype odd = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\0')
            ++(i % 2 == 0 ? even : odd);
    }
    return odd >= even ? QStringConverter::Utf16LE : QStringConverter::Utf16BE;
}

// The 1-based number of the line holding the byte at `offset`.
int LineOf(const QByteArray &bytes, qsizetype offset)
{
    int line = 1;
    for (qsizetype i = 0; i < offset; ++i) {
        if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')))
            ++line;
    }
    return line;
}

// Characters beyond ASCII in `text`.
int NonAsciiCount(const QString &text)
{
    int n = 0;
    for (const QChar c : text)
        n += c.unicode() > 0x7F ? 1 : 0;
    return n;
}

// Whether a GB18030 reading holds far more common characters than a UTF-8
// one of the same bytes: more than twice as many, and most of its characters
// beyond ASCII.
bool FarMoreCommon(const QString &gb18030, const QString &utf8)
{
    const int gbScore = CountCommonHanzi(gb18030);
    return gbScore > 2 * CountCommonHanzi(utf8) && 2 * gbScore > NonAsciiCount(gb18030);
}

DecodedFile Decoded(const Reading &reading, const QByteArray &bytes, Reading (*read)(const QByteArray &))
{
    if (reading.ok)
        return {reading.text, 0};
    return {QString(), FirstBadLine(bytes, read)};
}

} // namespace

DecodedFile DecodeTextFile(const QByteArray &bytes)
{
    if (bytes.startsWith(kUtf16LittleMark) || bytes.startsWith(kUtf16BigMark)) {
        const auto order = bytes.startsWith(kUtf16LittleMark) ? QStringConverter::Utf16LE : QStringConverter::Utf16BE;
        const Reading utf16 = ReadUtf16(bytes.mid(2), order);
        return utf16.ok ? DecodedFile{utf16.text, 0} : DecodedFile{QString(), 1};
    }
    if (bytes.startsWith(kUtf8Mark))
        return Decoded(ReadUtf8(bytes), bytes, ReadUtf8);

    const qsizetype firstNul = bytes.indexOf('\0');
    if (firstNul >= 0) {
        const Reading utf16 = ReadUtf16(bytes, Utf16OrderByNuls(bytes));
        return utf16.ok ? DecodedFile{utf16.text, 0} : DecodedFile{QString(), LineOf(bytes, firstNul)};
    }

    const Reading utf8 = ReadUtf8(bytes);
    const Reading gb = ReadGb18030(bytes);
    if (utf8.ok && !(gb.ok && FarMoreCommon(gb.text, utf8.text)))
        return {utf8.text, 0};
    if (gb.ok)
        return {gb.text, 0};
    // Neither reads every byte: the line named is one the likelier reading
    // cannot read.
    const bool likelyGb = CountCommonHanzi(gb.text) > CountCommonHanzi(utf8.text);
    return Decoded(likelyGb ? gb : utf8, bytes, likelyGb ? ReadGb18030 : ReadUtf8);
}

} // namespace platform
