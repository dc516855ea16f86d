// What orvalin-bank says: its help, its output and every message, Chinese;
// a command with a missing or wrong argument names it and shows that
// command's usage, ending with status 2; a failure names what to do and
// ends with status 1.
#include "support/error_text.h"
#include "support/test_bank.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Starts the tool at the path the build supplies as ORVALIN_BANK_TOOL and waits up to 60000 ms.
// Both streams are decoded as UTF-8, so the Chinese text the tests compare only matches if the
// tool writes UTF-8.
ToolRun RunTool(const QStringList &arguments)
{
    QProcess tool;
    tool.start(QStringLiteral(ORVALIN_BANK_TOOL), arguments);
    ToolRun run;
    // On a timeout the run comes back with exitCode -1 and empty streams, so every status
    // comparison fails instead of reading partial output.
    if (!tool.waitForFinished(60000))
        return run;
    run.exitCode = tool.exitCode();
    run.out = QString::fromUtf8(tool.readAllStandardOutput());
    run.err = QString::fromUtf8(tool.readAllStandardError());
    return run;
}

// The words of Latin letters in `text` that are not the tool's own names,
// options or the encodings and formats it names: English, which the tool
// must not speak.
QStringList EnglishIn(QString text, const QStringList &paths)
{
    // The tool quotes paths as the system writes them (with backslashes on Windows).
    for (const QString &path : paths) {
        // Both spellings are removed because paths reach the tool with forward slashes but may be
        // printed with native separators. Leaving either spelling in would let folder names inside
        // the path count as English.
        text.remove(path);
        text.remove(QDir::toNativeSeparators(path));
    }
    // Matching is exact and case-sensitive, so "Orvalin" needs its own entry. The regex splits
    // "read-screen" at the hyphen, which is why "read" and "screen" are listed separately.
    static const QStringList own = {"orvalin", "bank", "create", "dump", "find", "read", "screen", "merge", "tidy",
                                    "limit", "apply", "help", "version", "UTF", "GB18030", "PNG", "JPEG", "faq",
                                    "Orvalin"};
    QStringList english;
    // Only runs of three or more ASCII letters count. For "--limit N", "limit" is in the list and
    // "N" is too short, so nothing is reported.
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{3,}"));
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QString found = it.next().captured();
        if (!own.contains(found))
            english << found;
    }
    return english;
}

} // namespace

class BankToolTest : public QObject {
    Q_OBJECT
private slots:
    void messages_data();
    void messages();
    void helpAndOutputAreChinese();
};

// Arguments may hold the placeholders BANK and DIR, which messages() replaces with real paths.
// Status 2 marks a missing, extra or wrong argument; status 1 marks a failure.
void BankToolTest::messages_data()
{
    QTest::addColumn<QStringList>("arguments"); // BANK: a bank; DIR: an empty folder
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("said"); // parts of the error stream, in order
    QTest::newRow("no command") << QStringList{} << 2 << QStringList{"少了命令", "用法：orvalin-bank 命令"};
    QTest::newRow("an unknown command") << QStringList{"frob"} << 2
                                        << QStringList{"不认识的命令“frob”", "用法：orvalin-bank 命令", "create 题库"};
    QTest::newRow("create without its lines")
        << QStringList{"create", "DIR/new.db"} << 2
        << QStringList{"create 少了参数“题目文件”", "用法：orvalin-bank create 题库 题目文件"};
    QTest::newRow("dump with one too many") << QStringList{"dump", "BANK", "more"} << 2
                                            << QStringList{"dump 多了参数“more”", "用法：orvalin-bank dump 题库"};
    QTest::newRow("find without its text") << QStringList{"find", "BANK"} << 2
                                           << QStringList{"find 少了参数“文字”", "用法：orvalin-bank find [--limit N] 题库 文字"};
    QTest::newRow("find with a limit of no number")
        << QStringList{"find", "--limit", "zero", "BANK", "甲"} << 2
        << QStringList{"--limit 后面要写一个正整数", "用法：orvalin-bank find"};
    QTest::newRow("read-screen without its picture")
        << QStringList{"read-screen", "--limit", "2", "BANK"} << 2
        << QStringList{"read-screen 少了参数“图片”", "用法：orvalin-bank read-screen"};
    QTest::newRow("merge without its source") << QStringList{"merge", "BANK"} << 2
                                              << QStringList{"merge 少了参数“来源”", "用法：orvalin-bank merge 题库 来源"};
    QTest::newRow("tidy with an unknown option") << QStringList{"tidy", "BANK", "--all"} << 2
                                                 << QStringList{"不认识的选项“--all”", "用法：orvalin-bank tidy"};
    QTest::newRow("dump of a missing bank") << QStringList{"dump", "DIR/missing.db"} << 1
                                            << QStringList{"orvalin-bank：找不到题库", "请"};
    QTest::newRow("find in a missing bank") << QStringList{"find", "DIR/missing.db", "甲"} << 1
                                            << QStringList{"找不到题库"};
    QTest::newRow("create from a missing file")
        << QStringList{"create", "DIR/new.db", "DIR/missing.txt"} << 1 << QStringList{"无法打开文件", "请"};
    // DIR is a folder, so the merge source is not a regular file.
    QTest::newRow("merge from a folder") << QStringList{"merge", "BANK", "DIR"} << 1
                                         << QStringList{"没有合并任何题目：", "不是普通文件", "请"};
    // BANK already exists when the tool is asked to create it again.
    QTest::newRow("create over a bank that exists") << QStringList{"create", "BANK", "DIR/lines.txt"} << 1
                                                    << QStringList{"orvalin-bank："};
    // lines.txt is a text file, not a bank, so opening it as one fails.
    QTest::newRow("a bank that is no bank") << QStringList{"dump", "DIR/lines.txt"} << 1 << QStringList{"请"};
}

void BankToolTest::messages()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QStringList, said);
    // A fresh one-question bank is built for every row. Rows that must not touch it never name
    // BANK.
    const TestBank bank(QList<questionbank::QuestionRow>{{"甲题", "甲答"}});
    QTemporaryDir dir;
    // lines.txt holds one line in the question+answer form that create reads, for the rows that
    // name DIR/lines.txt.
    QFile lines(dir.filePath(QStringLiteral("lines.txt")));
    QVERIFY(lines.open(QIODevice::WriteOnly));
    lines.write("乙题+乙答\n");
    lines.close();
    // Each argument is rewritten before the run; for example "DIR/new.db" becomes the temporary
    // folder's path followed by "/new.db".
    for (QString &argument : arguments) {
        argument.replace(QStringLiteral("BANK"), bank.Path());
        argument.replace(QStringLiteral("DIR"), dir.path());
    }
    const ToolRun run = RunTool(arguments);
    QCOMPARE(run.exitCode, status);
    // Every case here is an error, so nothing may reach standard output.
    QCOMPARE(run.out, QString());
    // `from` moves past each match, so the parts must appear in the listed order without
    // overlapping; in the no-command row, the usage line must come after the missing-command text.
    qsizetype from = 0;
    for (const QString &part : said) {
        const qsizetype at = run.err.indexOf(part, from);
        QVERIFY2(at >= 0, qPrintable(QStringLiteral("“%1” not in: %2").arg(part, run.err)));
        from = at + part.size();
    }
    // One message, in Chinese: no English of the engine or of a library
    // (the arguments it quotes are the caller's own words).
    QCOMPARE(run.err.count(QStringLiteral("orvalin-bank：")), 1);
    // The rewritten arguments and both real paths are left out, so words the tool quotes back,
    // such as "frob", "more" or "zero", are not counted as English.
    const QStringList english = EnglishIn(run.err, arguments + QStringList{bank.Path(), dir.path()});
    QVERIFY2(english.isEmpty(), qPrintable(english.join(QLatin1Char(' '))));
}

void BankToolTest::helpAndOutputAreChinese()
{
    // Help is a success: exit status 0, with the text on standard output.
    const ToolRun help = RunTool({QStringLiteral("--help")});
    QCOMPARE(help.exitCode, 0);
    QVERIFY2(help.out.contains(QStringLiteral("用法：orvalin-bank 命令")), qPrintable(help.out));
    // Each command must start a line, indented by two spaces and followed by a space, so a mere
    // mention inside another sentence does not pass.
    for (const char *command : {"create", "dump", "find", "read-screen", "merge", "tidy"})
        QVERIFY2(help.out.contains(QStringLiteral("\n  %1 ").arg(QLatin1String(command))), command);
    // The command for the crash tests works, but is no command for players.
    QVERIFY(!help.out.contains(QStringLiteral("startup")));
    // No paths to remove here; EnglishIn is called a second time only to print the offending words
    // when the check fails.
    QVERIFY2(EnglishIn(help.out, {}).isEmpty(), qPrintable(EnglishIn(help.out, {}).join(QLatin1Char(' '))));

    QTemporaryDir dir;
    QFile lines(dir.filePath(QStringLiteral("lines.txt")));
    QVERIFY(lines.open(QIODevice::WriteOnly));
    lines.write("甲题+甲答\n乙题+乙答\n");
    lines.close();
    const QString bank = dir.filePath(QStringLiteral("faq.db"));
    const ToolRun create = RunTool({QStringLiteral("create"), bank, lines.fileName()});
    QCOMPARE(create.exitCode, 0);
    // The count 2 comes from the two lines written above, and the path is printed with native
    // separators.
    QCOMPARE(create.out, QStringLiteral("已把 2 道题写入新题库 %1\n").arg(QDir::toNativeSeparators(bank)));
    // A successful run writes nothing to the error stream.
    QCOMPARE(create.err, QString());
}

QTEST_GUILESS_MAIN(BankToolTest)
#include "bank_tool_test.moc"
