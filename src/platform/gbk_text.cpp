#include "platform/gbk_text.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace platform {
namespace {

// GB18030 agrees with GBK byte for byte on every character GBK has, and
// encodes every other character as well (Qt is built with ICU for it).
constexpr const char *kGbkCodec = "GB18030";

} // namespace

int GbkByteLength(const QString &text)
{
    return int(ToGbk(text).size());
}

QByteArray ToGbk(const QString &text)
{
    QStringEncoder encoder(kGbkCodec);
    return encoder.encode(text);
}

QString FromGbk(const QByteArray &bytes)
{
    QStringDecoder decoder(kGbkCodec, QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

QString DecodeTextFile(const QByteArray &bytes)
{
    // The decoder drops a leading byte-order mark; being stateless, it counts a
    // sequence cut off at the end as an error instead of holding it back.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return FromGbk(bytes);
}

} // namespace platform
