#include "platform/gbk_text.h"

#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>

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

DecodedFile DecodeTextFile(const QByteArray &bytes)
{
    const Reading utf8 = ReadUtf8(bytes);
    const Reading gb = ReadGb18030(bytes);
    const int utf8Score = CountCommonHanzi(utf8.text);
    const int gbScore = CountCommonHanzi(gb.text);
    bool useUtf8 = utf8Score > gbScore;
    if (utf8Score == gbScore)
        useUtf8 = utf8.ok || !gb.ok;
    const Reading &chosen = useUtf8 ? utf8 : gb;
    if (chosen.ok)
        return {chosen.text, 0};
    return {QString(), FirstBadLine(bytes, useUtf8 ? ReadUtf8 : ReadGb18030)};
}

} // namespace platform
