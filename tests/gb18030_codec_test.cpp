// GB18030 converted with the tables computed from ICU at build time (the
// Windows build's converter): known codes of every kind, the converter
// against Qt's own ICU converter over every code where Qt has one (Linux),
// and bytes that are no code.
#include "platform/gb18030_codec.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

using namespace platform;

namespace {

QString Text(char32_t c)
{
    return QString::fromUcs4(&c, 1);
}

// Maps an index to a four-byte GB18030 code by mixed-radix digits, least significant first: the
// last byte takes 10 values from 0x30, the third 126 from 0x81, the second 10 from 0x30, and the
// first carries the rest from 0x81. Index 0 gives 81 30 81 30 and index 10 gives 81 30 82 30.
QByteArray FourBytes(int index)
{
    QByteArray b(4, '\0');
    b[3] = char(0x30 + index % 10);
    index /= 10;
    b[2] = char(0x81 + index % 126);
    index /= 126;
    b[1] = char(0x30 + index % 10);
    index /= 10;
    b[0] = char(0x81 + index);
    return b;
}

} // namespace

class Gb18030CodecTest : public QObject {
    Q_OBJECT

private slots:
    void knownCodes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");

        QTest::newRow("ASCII and Chinese") << QStringLiteral("中文abc") << QByteArray::fromHex("d6d0cec4616263");
        QTest::newRow("full-width punctuation") << QStringLiteral("：，") << QByteArray::fromHex("a3baa3ac");
        QTest::newRow("euro sign") << QStringLiteral("\u20AC") << QByteArray::fromHex("a2e3");
        // 81 30 81 30 is FourBytes(0), where the four-byte codes that agreesWithIcu walks begin.
        QTest::newRow("first four-byte code") << QStringLiteral("\u0080") << QByteArray::fromHex("81308130");
        // 84 31 A4 39 is FourBytes(39419): ((3 × 10 + 1) × 126 + 35) × 10 + 9, the last index
        // agreesWithIcu walks.
        QTest::newRow("last BMP code") << QStringLiteral("\uFFFF") << QByteArray::fromHex("8431a439");
        QTest::newRow("first supplementary") << Text(0x10000) << QByteArray::fromHex("90308130");
        QTest::newRow("emoji") << Text(0x1F600) << QByteArray::fromHex("9439fc36");
        QTest::newRow("last supplementary") << Text(0x10FFFF) << QByteArray::fromHex("e3329a35");
        QTest::newRow("empty") << QString() << QByteArray();
    }

    void knownCodes()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(gb18030::Encode(text), bytes);
        QCOMPARE(gb18030::Decode(bytes), text);
    }

    void loneSurrogateIsSubstituted()
    {
        // The unpaired surrogate becomes the single byte 0x1A, and the characters around it are
        // kept.
        QCOMPARE(gb18030::Encode(QStringView(u"a\xD800" "b")), QByteArray("a\x1A" "b"));
    }

    void notCodes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");

        // Each byte sequence that is no code turns into one U+FFFD, and decoding goes on after it.
        const QString bad = QStringLiteral("\uFFFD");
        QTest::newRow("0x80") << QByteArray("a\x80z") << "a" + bad + "z";
        QTest::newRow("0xFF") << QByteArray("\xFF" "z") << bad + "z";
        // The space is no trail byte, so only the lead byte is replaced and the space stays text.
        QTest::newRow("lead byte before ASCII keeps the ASCII") << QByteArray("\x81 z") << bad + " z";
        QTest::newRow("lead byte at the end") << QByteArray("z\xD6") << "z" + bad;
        // 0x81 0x30 starts a four-byte code but 0x81 cannot follow it; the lead is replaced, the
        // 0x30 decodes as the digit '0', and the final unfinished 0x81 is replaced too.
        QTest::newRow("four-byte code cut short") << QByteArray("\x81\x30\x81") << bad + "0" + bad;
        // 84 31 A5 30 is FourBytes(39420), one past the last BMP code.
        QTest::newRow("four-byte code past the BMP's") << QByteArray::fromHex("8431a530") << bad;
        QTest::newRow("four-byte code past U+10FFFF") << QByteArray::fromHex("e3329a36") << bad;
    }

    void notCodes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(gb18030::Decode(bytes), text);
    }

    // Every BMP character and every two-byte and BMP four-byte code, and
    // supplementary characters in steps, as Qt's ICU converter has them.
    void agreesWithIcu()
    {
        QStringEncoder icuEncoder("GB18030");
        if (!icuEncoder.isValid())
            QSKIP("this Qt has no GB18030 converter to compare with (built without ICU)");
        // Every BMP character is checked, then every 97th code point beyond U+FFFF. Surrogates are
        // skipped because they cannot be encoded alone.
        for (char32_t c = 0; c <= 0x10FFFF; c += (c < 0x10000 ? 1 : 97)) {
            if (c >= 0xD800 && c <= 0xDFFF)
                continue;
            const QString text = Text(c);
            // A new encoder for each character, so no state is carried from one character's
            // encoding into the next.
            QStringEncoder icu("GB18030");
            const QByteArray expected = icu.encode(text);
            if (gb18030::Encode(text) != expected)
                QFAIL(qPrintable(QStringLiteral("U+%1 encodes otherwise").arg(uint(c), 4, 16, QLatin1Char('0'))));
        }
        QByteArrayList codes;
        // 126 lead bytes × 190 trail bytes (0x40–0xFE without 0x7F) give 23 940 two-byte codes.
        for (int lead = 0x81; lead <= 0xFE; ++lead) {
            for (int trail = 0x40; trail <= 0xFE; ++trail) {
                if (trail != 0x7F)
                    codes << QByteArray{char(lead), char(trail)};
            }
        }
        for (int i = 0; i < 39420; ++i)
            codes << FourBytes(i);
        for (const QByteArray &code : codes) {
            // Stateless, so each code is decoded on its own, with nothing held over from the code
            // before.
            QStringDecoder icu("GB18030", QStringConverter::Flag::Stateless);
            if (gb18030::Decode(code) != icu.decode(code))
                QFAIL(qPrintable(QStringLiteral("%1 decodes otherwise").arg(QString::fromLatin1(code.toHex()))));
        }
    }
};

QTEST_GUILESS_MAIN(Gb18030CodecTest)
#include "gb18030_codec_test.moc"
