// orvalin-bank: makes a question bank from question+answer lines, or prints
// one as such lines. Its commands are listed in kCommands below, which is
// also what `orvalin-bank --help` prints.
#include "platform/console.h"
#include "platform/db/connection.h"
#include "platform/error.h"
#include "questionbank/reading/text_recognizer.h"
#include "questionbank/store/bank_access.h"
#include "questionbank/store/bank_file.h"
#include "questionbank/store/bank_merge.h"
#include "questionbank/store/bank_tidy.h"
#include "questionbank/store/lookup_index.h"
#include "questionbank/store/question_file.h"
#include "questionbank/store/question_lines.h"
#include "questionbank/store/question_lookup.h"
#include "questionbank/store/startup.h"
#include "version.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <cstdio>
#include <cstdlib>

namespace {

void PrintLine(const QString &text)
{
    platform::WriteToConsole(text + QLatin1Char('\n'));
}

void OpenToolBank(platform::db::Connection &connection, const QString &bank)
{
    if (!QFileInfo(bank).isFile())
        platform::RaiseError(QStringLiteral("找不到题库 %1").arg(bank));
    questionbank::OpenBank(connection, bank, QString::fromLatin1(questionbank::kDatabasePassword));
}

int Create(const QString &bank, const QString &linesPath)
{
    const QList<questionbank::QuestionRow> rows =
        questionbank::ParseQuestionLines(questionbank::ReadQuestionFile(linesPath),
                                         questionbank::LineWithoutPlus::Skipped);
    questionbank::CreateBank(bank, rows, QString::fromLatin1(questionbank::kDatabasePassword));
    std::printf("%lld questions written to %s\n", static_cast<long long>(rows.size()),
                bank.toLocal8Bit().constData());
    return 0;
}

void PrintLine(const QString &question, const QString &answer)
{
    PrintLine(questionbank::FormatQuestionLine(question, answer));
}

int Dump(const QString &bank)
{
    platform::db::Connection connection;
    questionbank::OpenBank(connection, bank, QString::fromLatin1(questionbank::kDatabasePassword));
    for (const questionbank::QuestionRow &row : questionbank::ReadAllRows(connection))
        PrintLine(row.question, row.answer);
    return 0;
}

int Merge(const QString &bank, const QString &sourcePath)
{
    // The source is read in full before the bank is touched: a source that
    // cannot be read changes nothing.
    const questionbank::MergeSource source = questionbank::ReadMergeSource(sourcePath);
    platform::db::Connection connection;
    OpenToolBank(connection, bank);
    const questionbank::MergeResult result = questionbank::MergeRows(connection, source.rows);
    PrintLine(QStringLiteral("新增 %1 条，跳过 %2 条（题库中已有）").arg(result.added).arg(result.skipped));
    if (source.linesWithoutPlus > 0)
        PrintLine(QStringLiteral("另有 %1 行没有“+”，没有读入").arg(source.linesWithoutPlus));
    return 0;
}

int Tidy(const QString &bank, bool apply)
{
    QList<qint64> ids;
    {
        platform::db::Connection connection;
        OpenToolBank(connection, bank);
        const questionbank::UntidyRows untidy = questionbank::FindUntidyRows(connection);
        PrintLine(QStringLiteral("重复的题目（题目和答案都相同）：%1 条").arg(untidy.duplicates.size()));
        PrintLine(QStringLiteral("题目为空：%1 条").arg(untidy.emptyQuestions.size()));
        ids = untidy.All();
    }
    if (ids.isEmpty()) {
        PrintLine(QStringLiteral("题库很整洁，没有要删除的题目"));
        return 0;
    }
    if (!apply) {
        PrintLine(QStringLiteral("加上 --apply 即可删除这 %1 条（删除前先在题库旁写一份备份）").arg(ids.size()));
        return 0;
    }
    // The copy is made while no connection holds the bank: closing a second
    // descriptor of an open database file would drop the engine's locks.
    const QString backup = questionbank::WriteBackupCopy(bank);
    platform::db::Connection connection;
    OpenToolBank(connection, bank);
    questionbank::RemoveRows(connection, ids);
    PrintLine(QStringLiteral("已删除 %1 条，原题库备份在 %2").arg(ids.size()).arg(backup));
    return 0;
}

int Startup(const QString &dir, int abortAfterStep)
{
    platform::db::Connection connection;
    const QStringList notices = questionbank::PrepareQuestionBank(
        connection, dir, [abortAfterStep](questionbank::StartupStep step) {
            if (step == abortAfterStep)
                std::abort(); // as abrupt as a kill: no destructor, no flush of our own
        });
    for (const QString &notice : notices)
        std::fprintf(stderr, "%s\n", notice.toUtf8().constData());
    const int rows = int(questionbank::ReadAllRows(connection).size());
    std::printf("%d\n", rows);
    return 0;
}

constexpr int kDefaultFindLimit = 5;

void PrintMatches(const QString &bank, const QString &text, int limit)
{
    platform::db::Connection connection;
    questionbank::OpenBank(connection, bank, QString::fromLatin1(questionbank::kDatabasePassword));
    questionbank::EnsureLookupIndex(connection);
    for (const questionbank::LookupHit &hit : questionbank::LookUpQuestions(connection, text, limit))
        PrintLine(hit.question, hit.answer);
}

int Find(const QString &bank, const QString &text, int limit)
{
    PrintMatches(bank, text, limit);
    return 0;
}

// Reads the question off a picture file as the reading key does: the text
// read as the first line (empty when there was none), then the matches.
int ReadScreen(const QString &bank, const QString &imagePath, int limit)
{
    QImageReader reader(imagePath);
    const QImage picture = reader.read();
    if (picture.isNull())
        platform::RaiseError(QStringLiteral("无法读取图片 %1：%2").arg(imagePath, reader.errorString()));
    questionbank::TextRecognizer recognizer;
    const QString text = questionbank::ReadQuestionText(recognizer, picture);
    PrintLine(text);
    if (!text.isEmpty())
        PrintMatches(bank, text, limit);
    return 0;
}

// "[--limit N] BANK X" of the commands find and read-screen, given to `run`;
// `usage` is what is said when the arguments do not fit.
int LookupCommand(QStringList args, const QString &usage, int (*run)(const QString &, const QString &, int))
{
    int limit = kDefaultFindLimit;
    if (args.front() == QLatin1String("--limit")) {
        bool number = false;
        limit = args.value(1).toInt(&number);
        if (!number || limit <= 0) {
            platform::WriteToConsole(QStringLiteral("orvalin-bank：--limit 后面要写一个正整数，例如 --limit 3\n"), true);
            return 2;
        }
        args = args.mid(2);
    }
    if (args.size() != 2) {
        platform::WriteToConsole(usage, true);
        return 2;
    }
    return run(args.at(0), args.at(1), limit);
}

// One command of the tool: its name, its arguments as the help shows them,
// how many arguments it takes, one line saying what it does, and the code.
struct Command {
    const char *name;
    const char *arguments;
    int minArguments;
    int maxArguments;
    const char *summary;
    int (*run)(const QStringList &arguments);
};

const Command kCommands[] = {
    {"create", "BANK LINES", 2, 2, "make a new bank BANK from the question+answer lines of the UTF-8 file LINES",
     [](const QStringList &a) { return Create(a.at(0), a.at(1)); }},
    {"dump", "BANK", 1, 1, "print every question of BANK as a question+answer line (UTF-8)",
     [](const QStringList &a) { return Dump(a.at(0)); }},
    {"find", "[--limit N] BANK TEXT", 2, 4,
     "print the N (default 5) questions of BANK that best match TEXT, as question+answer lines, "
     "best first; nothing when nothing matches",
     [](const QStringList &a) {
         return LookupCommand(
             a, QStringLiteral("orvalin-bank：find 需要题库和要查的文字：orvalin-bank find [--limit N] BANK TEXT\n"), Find);
     }},
    {"read-screen", "[--limit N] BANK IMAGE", 2, 4,
     "read the question off the picture IMAGE (PNG or JPEG) as the reading key does, print the text read "
     "as the first line, then the matches as find does",
     [](const QStringList &a) {
         return LookupCommand(
             a, QStringLiteral("orvalin-bank：read-screen 需要题库和图片：orvalin-bank read-screen [--limit N] BANK IMAGE\n"),
             ReadScreen);
     }},
    {"merge", "BANK SOURCE", 2, 2,
     "add to BANK the rows of SOURCE (another bank, or question+answer lines in UTF-8 or GB18030) "
     "that BANK does not hold yet, in one transaction",
     [](const QStringList &a) { return Merge(a.at(0), a.at(1)); }},
    {"tidy", "BANK [--apply]", 1, 2,
     "report exact duplicate rows and rows with an empty question; with --apply, remove them "
     "after writing a backup copy beside BANK",
     [](const QStringList &a) {
         if (a.size() == 2 && a.at(1) != QLatin1String("--apply"))
             platform::RaiseError(QStringLiteral("不认识的选项 %1（只有 --apply）").arg(a.at(1)));
         return Tidy(a.at(0), a.size() == 2);
     }},
    {"startup", "DIR [STEP]", 1, 2,
     "run the program's start-up preparation on DIR/faq.db and print the question count; "
     "with STEP, abort right after that step (for crash tests)",
     [](const QStringList &a) { return Startup(a.at(0), a.size() == 2 ? a.at(1).toInt() : 0); }},
};

QString Help()
{
    QString text = QStringLiteral("orvalin-bank %1: makes and reads Orvalin question banks (faq.db).\n\n"
                                  "usage: orvalin-bank COMMAND ARGUMENTS...\n\ncommands:\n")
                       .arg(QLatin1String(orvalin::kVersion));
    for (const Command &command : kCommands) {
        const QString call = QStringLiteral("%1 %2").arg(QLatin1String(command.name), QLatin1String(command.arguments));
        text += QStringLiteral("  %1  %2\n").arg(call, -18).arg(QLatin1String(command.summary));
    }
    text += QStringLiteral("\noptions:\n  %1  %2\n  %3  %4\n")
                .arg(QStringLiteral("-h, --help"), -18)
                .arg(QStringLiteral("print this help"))
                .arg(QStringLiteral("-v, --version"), -18)
                .arg(QStringLiteral("print the version"));
    return text;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Dumps are data: the same bytes on every system.
    platform::SetBinaryStandardOutput();
    const QStringList args = app.arguments();
    const QString first = args.value(1);
    if (first == QLatin1String("-h") || first == QLatin1String("--help")) {
        platform::WriteToConsole(Help());
        return 0;
    }
    if (first == QLatin1String("-v") || first == QLatin1String("--version")) {
        platform::WriteToConsole(QStringLiteral("orvalin-bank %1\n").arg(QLatin1String(orvalin::kVersion)));
        return 0;
    }
    for (const Command &command : kCommands) {
        const qsizetype given = args.size() - 2;
        if (first != QLatin1String(command.name))
            continue;
        if (given < command.minArguments || given > command.maxArguments)
            break;
        try {
            return command.run(args.mid(2));
        } catch (const platform::Error &error) {
            std::fprintf(stderr, "orvalin-bank: %s\n", error.what());
            return 1;
        }
    }
    platform::WriteToConsole(Help(), true);
    return 2;
}
