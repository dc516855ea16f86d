// Number, date and GBK text conversions.
#include "platform/conversions.h"
#include "platform/error.h"
#include "platform/gbk_text.h"
#include "support/text_samples.h"

#include <QTest>
#include <cmath>
#include <limits>

using namespace platform;

// Each Try function returns an empty optional on bad input, while its plain counterpart throws
// Error with a fixed English message that quotes the input unchanged.
class ConversionsTest : public QObject {
    Q_OBJECT

private slots:
    // Full-width digits and signs and surrounding ideographic spaces are accepted. Anything
    // outside int32, decimals, exponents, both hex notations, inner blanks and Chinese numerals
    // are refused.
    void strToInt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("value");

        QTest::newRow("zero") << "0" << true << 0;
        QTest::newRow("int32 max") << "2147483647" << true << 2147483647;
        // The minimum comes from numeric_limits because the literal -2147483648 is a minus sign
        // applied to 2147483648, which does not fit in an int.
        QTest::newRow("int32 min") << "-2147483648" << true << std::numeric_limits<int>::min();
        QTest::newRow("plus sign") << "+5" << true << 5;
        QTest::newRow("leading zeros") << "01000" << true << 1000;
        QTest::newRow("blanks around") << " \t60 " << true << 60;
        QTest::newRow("ideographic blanks") << QStringLiteral("\u300060\u3000") << true << 60;
        QTest::newRow("full-width digits") << QStringLiteral("１７１０") << true << 1710;
        QTest::newRow("full-width minus") << QStringLiteral("－５") << true << -5;
        QTest::newRow("full-width plus") << QStringLiteral("＋５") << true << 5;

        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("blanks only") << "  " << false << 0;
        // One past the largest int32 is refused rather than wrapped around.
        QTest::newRow("int32 max + 1") << "2147483648" << false << 0;
        QTest::newRow("int32 min - 1") << "-2147483649" << false << 0;
        QTest::newRow("many digits") << "99999999999999999999999" << false << 0;
        QTest::newRow("decimal") << "12.5" << false << 0;
        QTest::newRow("exponent") << "1e3" << false << 0;
        QTest::newRow("letters") << "abc" << false << 0;
        QTest::newRow("blank inside") << "1 000" << false << 0;
        QTest::newRow("hex") << "0x1F" << false << 0;
        QTest::newRow("dollar hex") << "$1F" << false << 0;
        QTest::newRow("sign only") << "-" << false << 0;
        QTest::newRow("double sign") << "--5" << false << 0;
        QTest::newRow("Chinese") << QStringLiteral("六十") << false << 0;
        QTest::newRow("full-width letter") << QStringLiteral("１２ａ") << false << 0;
    }

    void strToInt()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, value);
        const auto parsed = TryStrToInt(text);
        QCOMPARE(parsed.has_value(), valid);
        if (valid) {
            QCOMPARE(*parsed, value);
            QCOMPARE(StrToInt(text), value);
        } else {
            // If StrToInt does not throw, message stays empty and the comparison below fails, so
            // the test demands a throw for every invalid row.
            QString message;
            try {
                StrToInt(text);
            } catch (const Error &error) {
                message = error.message();
            }
            // The input is quoted exactly, blanks included; for example, the blank-inside row
            // expects "'1 000' is not a valid integer value".
            QCOMPARE(message, QStringLiteral("'%1' is not a valid integer value").arg(text));
        }
    }

    // The full-width decimal point is accepted, but the ideographic full stop and the comma are
    // not. inf, nan and hex are refused, and so is overflow, while underflow is accepted.
    void strToFloat_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("value");

        QTest::newRow("integer") << "1000" << true << 1000.0;
        QTest::newRow("decimal") << "1500.5" << true << 1500.5;
        QTest::newRow("negative") << "-1.25" << true << -1.25;
        QTest::newRow("plus") << "+2" << true << 2.0;
        QTest::newRow("exponent") << "1e3" << true << 1000.0;
        QTest::newRow("capital exponent, sign") << "2.5E-2" << true << 0.025;
        QTest::newRow("exponent plus") << "2.5e+2" << true << 250.0;
        QTest::newRow("no integer part") << ".5" << true << 0.5;
        QTest::newRow("no fraction digits") << "5." << true << 5.0;
        QTest::newRow("leading zeros") << "0100.50" << true << 100.5;
        QTest::newRow("blanks around") << "\t 100.5  " << true << 100.5;
        QTest::newRow("ideographic blanks") << QStringLiteral("\u3000100.5") << true << 100.5;
        QTest::newRow("full-width") << QStringLiteral("１５００．５") << true << 1500.5;
        QTest::newRow("full-width exponent") << QStringLiteral("１ｅ３") << true << 1000.0;
        QTest::newRow("full-width capital E") << QStringLiteral("２Ｅ－１") << true << 0.2;
        // 1e-400 is below the smallest double, so it becomes 0.0 and counts as valid, unlike
        // 1e400.
        QTest::newRow("underflow to zero") << "1e-400" << true << 0.0;
        QTest::newRow("nearest double") << "0.1" << true << 0.1;
        // Extra digits beyond what a double holds are rounded to the nearest double, here the one
        // for 18.1958.
        QTest::newRow("many digits") << "18.19580000000000000000001" << true << 18.1958;

        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("point only") << "." << false << 0.0;
        QTest::newRow("exponent only") << "e5" << false << 0.0;
        QTest::newRow("exponent without digits") << "1e" << false << 0.0;
        QTest::newRow("exponent sign only") << "1e+" << false << 0.0;
        QTest::newRow("comma separator") << "1,5" << false << 0.0;
        QTest::newRow("two points") << "1.5.2" << false << 0.0;
        QTest::newRow("blank inside") << "1 .5" << false << 0.0;
        QTest::newRow("inf") << "inf" << false << 0.0;
        QTest::newRow("nan") << "nan" << false << 0.0;
        QTest::newRow("hex") << "0x10" << false << 0.0;
        QTest::newRow("beyond double") << "1e400" << false << 0.0;
        QTest::newRow("letters") << "abc" << false << 0.0;
        QTest::newRow("ideographic full stop") << QStringLiteral("1。5") << false << 0.0;
        QTest::newRow("trailing letter") << "12a" << false << 0.0;
    }

    void strToFloat()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(double, value);
        const auto parsed = TryStrToFloat(text);
        QCOMPARE(parsed.has_value(), valid);
        if (valid) {
            QCOMPARE(*parsed, value);
            QCOMPARE(StrToFloat(text), value);
        } else {
            QString message;
            try {
                StrToFloat(text);
            } catch (const Error &error) {
                message = error.message();
            }
            QCOMPARE(message, QStringLiteral("'%1' is not a valid floating point value").arg(text));
        }
    }

    // -0.0 compares equal to 0.0, so only signbit can show that the sign survived parsing.
    void negativeZeroKeepsSign()
    {
        const auto parsed = TryStrToFloat(QStringLiteral("-0.0"));
        QVERIFY(parsed.has_value());
        QVERIFY(std::signbit(*parsed));
    }

    // Output keeps at most 15 significant digits: 1/3 prints fifteen 3s and 2/3 ends in a rounded
    // 7. Exponent form starts at 1e15 and below 1e-5, written without a plus sign or leading
    // zeros.
    void floatToStr_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");

        QTest::newRow("18.5") << 18.5 << "18.5";
        QTest::newRow("whole") << 30.0 << "30";
        QTest::newRow("negative") << -1.6667 << "-1.6667";
        // The product may not equal the literal 18.1958 exactly; rounding to 15 digits must still
        // give four clean places.
        QTest::newRow("four places from arithmetic") << 181958 * 0.0001 << "18.1958";
        // 0.1 + 0.2 is not exactly 0.3 in binary, but the 15-digit rounding prints "0.3".
        QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << "0.3";
        QTest::newRow("zero") << 0.0 << "0";
        // Negative zero prints without its sign, unlike the parse test above, which keeps the
        // sign.
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("one third") << 1.0 / 3 << "0.333333333333333";
        QTest::newRow("two thirds rounded") << 2.0 / 3 << "0.666666666666667";
        QTest::newRow("15 integer digits") << 123456789012345.0 << "123456789012345";
        QTest::newRow("1e15") << 1e15 << "1E15";
        QTest::newRow("1e20") << 1e20 << "1E20";
        QTest::newRow("-2.5e20") << -2.5e20 << "-2.5E20";
        QTest::newRow("1e-5") << 1e-5 << "0.00001";
        QTest::newRow("1.5e-6") << 1.5e-6 << "1.5E-6";
        QTest::newRow("no thousands separator") << 1234567.5 << "1234567.5";
    }

    void floatToStr()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(FloatToStr(value), text);
    }

    void formatDateTime_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");

        // The row expects "07:08:09", which shows that mm right after hh reads as minutes while
        // the first mm is the month.
        QTest::newRow("date and time") << "yyyy-mm-dd hh:mm:ss" << "2026-03-05 07:08:09";
        QTest::newRow("minutes as nn") << "yymmddhhnn" << "2603050708";
        // Single letters drop the zero padding: day 5, month 3, then 7:8:9.
        QTest::newRow("single letters") << "d/m h:n:s" << "5/3 7:8:9";
        // Text inside single quotes is copied literally, so 'mm' yields "mm" and not the month.
        QTest::newRow("quoted text") << "yyyy'mm'" << "2026mm";
    }

    void formatDateTime()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        // Every field except the year is below 10, so the rows can tell padded fields from
        // unpadded ones.
        const QDateTime when(QDate(2026, 3, 5), QTime(7, 8, 9));
        QCOMPARE(FormatDateTime(pattern, when), text);
    }

    void gbkByteLength_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("bytes");

        // Each ASCII character counts one byte, and each Chinese or full-width character counts
        // two; "中文abc" gives 2×2+3 = 7.
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("ASCII") << "abc" << 3;
        QTest::newRow("Chinese") << QStringLiteral("珍兽成长") << 8;
        QTest::newRow("mixed") << QStringLiteral("中文abc") << 7;
        // The ideographic space counts as two bytes, like the full-width colon and comma, giving
        // 3×2 = 6.
        QTest::newRow("full-width punctuation") << QStringLiteral("：　，") << 6;
    }

    void gbkByteLength()
    {
        QFETCH(QString, text);
        QFETCH(int, bytes);
        QCOMPARE(GbkByteLength(text), bytes);
    }

    void gbkRoundTrip()
    {
        const QString text = QStringLiteral("中文abc");
        QCOMPARE(ToGbk(text), QByteArray::fromHex("d6d0cec4616263"));
        QCOMPARE(FromGbk(ToGbk(text)), text);
        // A character GBK lacks survives through GB18030.
        const QString rare = QStringLiteral("\U0001F600");
        QCOMPARE(FromGbk(ToGbk(rare)), rare);
    }

    void decodeTextFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // badLine 0 means the bytes decoded. Otherwise text is empty and badLine is the 1-based
        // line holding the first undecodable byte.
        QTest::addColumn<int>("badLine");

        const QString text = QStringLiteral("问题+答案\r\n");
        QTest::newRow("UTF-8") << text.toUtf8() << text << 0;
        QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF") + text.toUtf8() << text << 0;
        QTest::newRow("GBK") << ToGbk(text) << text << 0;
        QTest::newRow("ASCII") << QByteArray("a+b") << "a+b" << 0;
        // Ending partway through a multibyte UTF-8 sequence makes the bytes invalid UTF-8, so they
        // are read as GBK instead.
        QTest::newRow("UTF-8 cut short is GBK")
            << QByteArray("ab\xE4\xB8") << FromGbk(QByteArray("ab\xE4\xB8")) << 0;

        // Bytes that are valid UTF-8 and valid GB18030 alike: the reading
        // with more common Chinese characters wins.
        const QString valid = CommonHanziValidAsUtf8();
        QVERIFY(!valid.isEmpty());
        QTest::newRow("short GBK text that is valid UTF-8 reads as GBK") << ToGbk(valid) << valid << 0;

        const QString lines = QStringLiteral("第一行+答案\r\n第二行+答案\r\n第三行+答案\r\n");
        QByteArray utf8 = lines.toUtf8();
        utf8.insert(utf8.indexOf("\r\n") + 5, '\xFF');
        QTest::newRow("UTF-8 with one invalid byte: nothing, its line") << utf8 << QString() << 2;
        QByteArray gbk = ToGbk(lines);
        gbk.insert(gbk.lastIndexOf("\r\n", gbk.size() - 3) + 4, '\x80');
        QTest::newRow("GBK with one invalid byte: nothing, its line") << gbk << QString() << 3;
        QTest::newRow("CR line ends count as lines") << QByteArray("a+1\rb+2\rc\xFF+3\r") << QString() << 3;

        // Valid UTF-8 of rare characters wins over a GB18030 reading that
        // happens to hold a common character among odd ones ("涓備浮")...
        const QString rare = QStringLiteral("丂両+丄両\n");
        // This precondition makes sure the bytes really are valid GB18030 holding a common
        // character, so the row tests the tie-break between readings rather than merely invalid
        // GB18030.
        QVERIFY(CountCommonHanzi(FromGbk(rare.toUtf8())) > 0 && ToGbk(FromGbk(rare.toUtf8())) == rare.toUtf8());
        QTest::newRow("rare characters in UTF-8, valid GB18030 too") << rare.toUtf8() << rare << 0;
        // ... and over one that does not even read every byte.
        const QString rareOnly = QStringLiteral("丱倀+丱倀");
        QTest::newRow("rare characters in UTF-8, invalid GB18030") << rareOnly.toUtf8() << rareOnly << 0;

        // UTF-16: by its mark, or by its NULs (ASCII's high bytes).
        const QString mixed = QStringLiteral("问题abc+答案\r\n第二题+2\r\n");
        QByteArray little(reinterpret_cast<const char *>(mixed.utf16()), mixed.size() * 2);
        QByteArray big;
        // Swapping every byte pair turns the little-endian bytes into big-endian ones.
        for (qsizetype i = 0; i < little.size(); i += 2)
            big.append(little.at(i + 1)).append(little.at(i));
        QTest::newRow("UTF-16LE without a mark") << little << mixed << 0;
        QTest::newRow("UTF-16BE without a mark") << big << mixed << 0;
        QTest::newRow("UTF-16LE with its mark") << QByteArray("\xFF\xFE") + little << mixed << 0;
        QTest::newRow("UTF-16BE with its mark") << QByteArray("\xFE\xFF") + big << mixed << 0;
        QTest::newRow("UTF-16 cut short") << little.chopped(1) << QString() << 1;
        // NULs that UTF-16 does not explain: refused at their line, never stored.
        QTest::newRow("a NUL in UTF-8 text") << QByteArray("a+1\nb+\0" "2\nc+3\n", 13) << QString() << 2;
        QTest::newRow("binary with NUL pairs") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << QString() << 3;
    }

    void decodeTextFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(int, badLine);
        const platform::DecodedFile decoded = DecodeTextFile(bytes);
        QCOMPARE(decoded.badLine, badLine);
        QCOMPARE(decoded.text, text);
    }
};

QTEST_GUILESS_MAIN(ConversionsTest)
#include "conversions_test.moc"
