// Question-answer lines, the bank tool and the default bank the build makes.

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/gbk_text.h"
#include "questionbank/store/bank_file.h"
#include "questionbank/store/question_lines.h"
#include "support/bank_headers.h"
#include "questionbank/store/startup.h"
#include "support/read_file.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using questionbank::QuestionRow;

// Registers the row list as a metatype so QTest data columns and QFETCH can carry a whole expected
// list of rows.
Q_DECLARE_METATYPE(QList<QuestionRow>)

namespace {

} // namespace

class StoreBankTest : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs raw text with the rows ParseQuestionLines must return when lines without a
    // plus are skipped.
    void linesSplitAtTheFirstPlus_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<QuestionRow>>("rows");
        QTest::newRow("one line") << QStringLiteral("问题？+答案")
                                  << QList<QuestionRow>{{QStringLiteral("问题？"), QStringLiteral("答案")}};
        // Only the first ASCII plus splits: "1+1等于几+2+0" gives the question "1" and the answer
        // "1等于几+2+0", with the later pluses kept.
        QTest::newRow("later plus belongs to the answer")
            << QStringLiteral("1+1等于几+2+0") << QList<QuestionRow>{{QStringLiteral("1"), QStringLiteral("1等于几+2+0")}};
        // The spaces around the plus stay in both texts, while the CR before each LF goes with the
        // line end, so " 问 + 答 " keeps its spaces and "问2+答2" has no trailing CR.
        QTest::newRow("nothing trimmed, CR LF line ends")
            << QStringLiteral(" 问 + 答 \r\n问2+答2\r\n")
            << QList<QuestionRow>{{QStringLiteral(" 问 "), QStringLiteral(" 答 ")}, {QStringLiteral("问2"), QStringLiteral("答2")}};
        // Both the line without a plus and the empty last line give no row, so only "有+加号" is
        // left.
        QTest::newRow("line without plus is skipped")
            << QStringLiteral("没有加号\n有+加号\n\n") << QList<QuestionRow>{{QStringLiteral("有"), QStringLiteral("加号")}};
        // A trailing plus still makes a row; its answer compares equal to an empty QString.
        QTest::newRow("empty answer") << QStringLiteral("只有问题+")
                                      << QList<QuestionRow>{{QStringLiteral("只有问题"), QString()}};
        // The full-width plus between 甲 and 乙 is ordinary text; the split happens at the ASCII
        // plus before 丙.
        QTest::newRow("full-width plus does not split") << QStringLiteral("甲＋乙+丙")
                                                        << QList<QuestionRow>{{QStringLiteral("甲＋乙"), QStringLiteral("丙")}};
    }
    void linesSplitAtTheFirstPlus()
    {
        QFETCH(QString, text);
        QFETCH(QList<QuestionRow>, rows);
        QCOMPARE(questionbank::ParseQuestionLines(text, questionbank::LineWithoutPlus::Skipped), rows);
    }

    // The round trip: create builds a bank from lines.txt, dump prints it back, and a second
    // create on the same bank path must fail.
    void toolCreatesAndDumpsABank()
    {
        QTemporaryDir dir;
        const QString lines = dir.filePath(QStringLiteral("lines.txt"));
        // The texts hold an apostrophe, a percent sign and a second plus, so the dump has to give
        // back characters that SQL or the line format treat specially.
        const QByteArray text = "甲问题？T+甲答案\nO'Neil的问题+100%\n带加号+1+1\n";
        QFile out(lines);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(text);
        out.close();
        const QString tool = QStringLiteral(ORVALIN_BANK_TOOL);
        const QString bank = dir.filePath(QStringLiteral("faq.db"));

        QProcess create;
        create.start(tool, {QStringLiteral("create"), bank, lines});
        QVERIFY(create.waitForFinished(30000));
        QCOMPARE(create.exitCode(), 0);
        // The first 16 bytes of the new bank must equal kDisguise; the same check after the dump
        // shows that dumping leaves them as they were.
        QCOMPARE(ReadAll(bank).left(16), kDisguise);

        QProcess dump;
        dump.start(tool, {QStringLiteral("dump"), bank});
        QVERIFY(dump.waitForFinished(30000));
        QCOMPARE(dump.exitCode(), 0);
        // Standard output must match the input file byte for byte, line ends and the later plus in
        // "带加号+1+1" included.
        QCOMPARE(dump.readAllStandardOutput(), text);
        QCOMPARE(ReadAll(bank).left(16), kDisguise);

        // An existing bank is never overwritten.
        QProcess again;
        again.start(tool, {QStringLiteral("create"), bank, lines});
        QVERIFY(again.waitForFinished(30000));
        QCOMPARE(again.exitCode(), 1);
    }

    // The bank maker reads every line end and both encodings the import
    // reads; a file with bytes neither encoding reads makes no bank at all.
    void toolReadsEveryLineEndAndEncoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // 0 means the tool must succeed; any other value is the line number its error message must
        // name.
        QTest::addColumn<int>("badLine"); // 0: the bank holds `rows`
        const QString text = QStringLiteral("甲问题+甲答案\n乙问题+乙答案\n丙问题+丙答案\n");
        QTest::newRow("LF") << text.toUtf8() << 0;
        // replace changes the string it is called on, so each row works on a copy of the const
        // text.
        QTest::newRow("CR LF") << QString(text).replace(QLatin1String("\n"), QLatin1String("\r\n")).toUtf8() << 0;
        QTest::newRow("CR only") << QString(text).replace(QLatin1Char('\n'), QLatin1Char('\r')).toUtf8() << 0;
        // The same three lines encoded as GBK bytes.
        QTest::newRow("GBK") << platform::ToGbk(text) << 0;
        QTest::newRow("UTF-8 with byte-order mark") << QByteArray("\xEF\xBB\xBF") + text.toUtf8() << 0;
        QByteArray broken = text.toUtf8();
        broken.insert(broken.indexOf('\n') + 4, '\xFF');
        QTest::newRow("one invalid byte on line 2") << broken << 2;
    }
    void toolReadsEveryLineEndAndEncoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, badLine);
        QTemporaryDir dir;
        const QString lines = dir.filePath(QStringLiteral("lines.txt"));
        QFile out(lines);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        out.close();
        const QString bank = dir.filePath(QStringLiteral("faq.db"));
        QProcess create;
        // Here the tool is started by its name under ORVALIN_BIN_DIR instead of through
        // ORVALIN_BANK_TOOL.
        create.start(QStringLiteral(ORVALIN_BIN_DIR "/orvalin-bank"), {QStringLiteral("create"), bank, lines});
        QVERIFY(create.waitForFinished(30000));
        // A bad line must give exit code 1, an error naming "第 N 行", and no bank file left behind.
        if (badLine > 0) {
            QCOMPARE(create.exitCode(), 1);
            const QString error = QString::fromUtf8(create.readAllStandardError());
            QVERIFY2(error.contains(QStringLiteral("第 %1 行").arg(badLine)), qPrintable(error));
            QVERIFY(!QFile::exists(bank));
            return;
        }
        QCOMPARE(create.exitCode(), 0);
        platform::db::Connection connection;
        // The bank is opened through PrepareQuestionBank on its folder, as the program opens it,
        // so the rows are read back along the program's own path.
        questionbank::PrepareQuestionBank(connection, dir.path());
        QCOMPARE(questionbank::ReadAllRows(connection),
                 (QList<QuestionRow>{{QStringLiteral("甲问题"), QStringLiteral("甲答案")},
                                     {QStringLiteral("乙问题"), QStringLiteral("乙答案")},
                                     {QStringLiteral("丙问题"), QStringLiteral("丙答案")}}));
    }

    // The default bank the build makes holds every line of
    // data/questions.txt and opens like any delivered bank.
    void defaultBankHoldsTheShippedQuestions()
    {
        const QString shipped = QStringLiteral(ORVALIN_DEFAULT_BANK);
        // Skipped, not failed, when the build has not made the default bank.
        if (!QFile::exists(shipped))
            QSKIP("the default bank has not been built");
        const QList<QuestionRow> expected = questionbank::ParseQuestionLines(
            QString::fromUtf8(ReadAll(QStringLiteral(ORVALIN_SOURCE_DIR "/data/questions.txt"))),
            questionbank::LineWithoutPlus::Skipped);
        // This lower bound keeps an empty or truncated data file from letting the comparisons
        // below pass trivially.
        QVERIFY(expected.size() >= 300);
        QTemporaryDir dir;
        // Working on a copy in a temporary folder means opening it never touches the built file.
        QVERIFY(QFile::copy(shipped, dir.filePath(QStringLiteral("faq.db"))));
        QCOMPARE(ReadAll(dir.filePath(QStringLiteral("faq.db"))).left(16), kDisguise);

        platform::db::Connection connection;
        questionbank::PrepareQuestionBank(connection, dir.path());
        platform::db::Query query(connection);
        platform::db::RunQuerySequence(query, QStringLiteral("select * from t_faq"));
        // The record count of a full select must agree with the parsed line count, as well as the
        // rows read back below.
        QCOMPARE(query.RecordCount(), int(expected.size()));
        QCOMPARE(questionbank::ReadAllRows(connection), expected);
    }
};

QTEST_GUILESS_MAIN(StoreBankTest)
#include "store_bank_test.moc"
