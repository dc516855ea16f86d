// orvalin-bank: makes a question bank from question+answer lines, or prints
// one as such lines. Its commands are listed in kCommands below, which is
// also what `orvalin-bank --help` prints. Everything it says is Chinese: a
// command given the wrong arguments says which and shows its own usage.
#include "platform/console.h"
#include "platform/db/connection.h"
#include "platform/error.h"
#include "questionbank/reading/picture_file.h"
#include "questionbank/reading/question_choice.h"
#include "questionbank/reading/question_reading.h"
#include "questionbank/store/bank_access.h"
#include "questionbank/store/bank_file.h"
#include "questionbank/store/bank_merge.h"
#include "questionbank/store/bank_tidy.h"
#include "questionbank/store/question_file.h"
#include "questionbank/store/question_lines.h"
#include "questionbank/store/question_lookup.h"
#include "questionbank/store/startup.h"
#include "version.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>

namespace {

void PrintLine(const QString &text)
{
    platform::WriteToConsole(text + QLatin1Char('\n'));
}

void RequireBankFile(const QString &bank)
{
    if (!QFileInfo(bank).isFile())
        platform::RaiseError(QStringLiteral("找不到题库 %1；请检查题库文件的路径。").arg(QDir::toNativeSeparators(bank)));
}

void OpenToolBank(platform::db::Connection &connection, const QString &bank)
{
    RequireBankFile(bank);
    questionbank::OpenBank(connection, bank, QString::fromLatin1(questionbank::kDatabasePassword));
}

void OpenToolBankToRead(platform::db::Connection &connection, const QString &bank)
{
    RequireBankFile(bank);
    questionbank::OpenBankToRead(connection, bank, QString::fromLatin1(questionbank::kDatabasePassword));
}

int Create(const QString &bank, const QString &linesPath)
{
    const QList<questionbank::QuestionRow> rows =
        questionbank::ParseQuestionLines(questionbank::ReadQuestionFile(linesPath),
                                         questionbank::LineWithoutPlus::Skipped);
    questionbank::CreateBank(bank, rows, QString::fromLatin1(questionbank::kDatabasePassword));
    PrintLine(QStringLiteral("已把 %1 道题写入新题库 %2").arg(rows.size()).arg(QDir::toNativeSeparators(bank)));
    return 0;
}

void PrintLine(const QString &question, const QString &answer)
{
    PrintLine(questionbank::FormatQuestionLine(question, answer));
}

// Commands that only read open the bank read-only: no byte of it is
// written, so a bank the user may not write is read all the same.
int Dump(const QString &bank)
{
    platform::db::Connection connection;
    OpenToolBankToRead(connection, bank);
    for (const questionbank::QuestionRow &row : questionbank::ReadAllRows(connection))
        PrintLine(row.question, row.answer);
    return 0;
}

int Merge(const QString &bank, const QString &sourcePath)
{
    // The source is read in full before the bank is touched: a source that
    // cannot be read changes nothing.
    questionbank::MergeSource source;
    try {
        source = questionbank::ReadMergeSource(sourcePath);
    } catch (const platform::Error &error) {
        platform::RaiseError(QStringLiteral("没有合并任何题目：") + error.message());
    }
    platform::db::Connection connection;
    OpenToolBank(connection, bank);
    const questionbank::MergeResult result = questionbank::MergeRows(connection, source.rows);
    PrintLine(QStringLiteral("新增 %1 条，跳过 %2 条（题库中已有或重复）").arg(result.added).arg(result.skipped));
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
    OpenToolBankToRead(connection, bank);
    for (const questionbank::LookupHit &hit : questionbank::LookUpQuestions(connection, text, limit))
        PrintLine(hit.question, hit.answer);
}

int Find(const QString &bank, const QString &text, int limit)
{
    PrintMatches(bank, text, limit);
    return 0;
}

// Reads the question off a picture file as the reading key does: the
// question read (of the panel's lines, the ones the bank matches best) as the
// first line (empty when there was none), then the matches.
int ReadScreen(const QString &bank, const QString &imagePath, int limit)
{
    const QImage picture = questionbank::ReadPictureFile(imagePath);
    questionbank::TextRecognizer recognizer;
    const questionbank::PanelReading reading = questionbank::ReadQuestion(recognizer, picture);
    if (reading.candidates.isEmpty()) {
        PrintLine(QString());
        return 0;
    }
    platform::db::Connection connection;
    OpenToolBankToRead(connection, bank);
    const QString text = reading.candidates.at(questionbank::StrongestCandidate(
        reading.candidates, [&](const QString &candidate) {
            const QList<questionbank::LookupHit> hits =
                questionbank::LookUpQuestions(connection, candidate, 1, questionbank::TextOrigin::Read);
            return hits.isEmpty() ? QString() : hits.first().question;
        }));
    PrintLine(text);
    for (const questionbank::LookupHit &hit :
         questionbank::LookUpQuestions(connection, text, limit, questionbank::TextOrigin::Read))
        PrintLine(hit.question, hit.answer);
    return 0;
}

// Arguments that do not fit a command: said by main() with the command's
// usage, ending with status 2.
struct UsageError {
    QString what;
};

// The arguments of a command after its options are taken out: exactly
// `names.size()` of them, else a UsageError naming the first missing one or
// the first one too many.
void RequireArguments(const QStringList &given, const QStringList &names)
{
    if (given.size() < names.size())
        throw UsageError{QStringLiteral("少了参数“%1”").arg(names.at(given.size()))};
    if (given.size() > names.size())
        throw UsageError{QStringLiteral("多了参数“%1”").arg(given.at(names.size()))};
}

// "[--limit N] 题库 X" of the commands find and read-screen, given to `run`.
int LookupCommand(QStringList args, const QString &lastName, int (*run)(const QString &, const QString &, int))
{
    int limit = kDefaultFindLimit;
    if (args.value(0) == QLatin1String("--limit")) {
        bool number = false;
        limit = args.value(1).toInt(&number);
        if (!number || limit <= 0)
            throw UsageError{QStringLiteral("--limit 后面要写一个正整数，例如 --limit 3")};
        args = args.mid(2);
    }
    RequireArguments(args, {QStringLiteral("题库"), lastName});
    return run(args.at(0), args.at(1), limit);
}

// One command of the tool: its name, its arguments as the usage shows them,
// one line saying what it does, whether the help lists it, and the code,
// which checks its arguments itself (RequireArguments).
struct Command {
    const char *name;
    const char *arguments;
    const char *summary;
    bool listed;
    int (*run)(const QStringList &arguments);
};

const Command kCommands[] = {
    {"create", "题库 题目文件",
     "用题目文件中“题目+答案”的行（UTF-8、GB18030 或 UTF-16）新建题库；已有的题库不会被覆盖", true,
     [](const QStringList &a) {
         RequireArguments(a, {QStringLiteral("题库"), QStringLiteral("题目文件")});
         return Create(a.at(0), a.at(1));
     }},
    {"dump", "题库", "把题库中的每道题按“题目+答案”一行打印出来（UTF-8）", true,
     [](const QStringList &a) {
         RequireArguments(a, {QStringLiteral("题库")});
         return Dump(a.at(0));
     }},
    {"find", "[--limit N] 题库 文字",
     "按“题目+答案”打印题库中与文字最相符的 N 道题（默认 5 道），最相符的在前；没有相符的就什么也不打印", true,
     [](const QStringList &a) { return LookupCommand(a, QStringLiteral("文字"), Find); }},
    {"read-screen", "[--limit N] 题库 图片",
     "像读题热键那样从图片（PNG 或 JPEG）上读题：先打印读到的文字，再像 find 那样打印相符的题", true,
     [](const QStringList &a) { return LookupCommand(a, QStringLiteral("图片"), ReadScreen); }},
    {"merge", "题库 来源",
     "把来源（另一个题库，或 UTF-8、GB18030、UTF-16 的“题目+答案”行）中题库还没有的题在一次事务中加进题库",
     true,
     [](const QStringList &a) {
         RequireArguments(a, {QStringLiteral("题库"), QStringLiteral("来源")});
         return Merge(a.at(0), a.at(1));
     }},
    {"tidy", "题库 [--apply]",
     "列出完全相同的重复题和题目为空的题；加上 --apply 就先在题库旁写一份备份，再删除它们", true,
     [](const QStringList &a) {
         const bool apply = a.size() == 2 && a.at(1) == QLatin1String("--apply");
         if (a.size() == 2 && !apply)
             throw UsageError{QStringLiteral("不认识的选项“%1”（只有 --apply）").arg(a.at(1))};
         RequireArguments(apply ? a.mid(0, 1) : a, {QStringLiteral("题库")});
         return Tidy(a.at(0), apply);
     }},
    // For the crash tests: the program's start-up preparation on DIR/faq.db,
    // aborted right after step STEP when one is given; prints the count.
    {"startup", "文件夹 [步骤]", "", false,
     [](const QStringList &a) {
         RequireArguments(a.mid(0, 1), {QStringLiteral("文件夹")});
         if (a.size() > 2)
             throw UsageError{QStringLiteral("多了参数“%1”").arg(a.at(2))};
         return Startup(a.at(0), a.size() == 2 ? a.at(1).toInt() : 0);
     }},
};

// "create 题库 题目文件".
QString Invocation(const Command &command)
{
    return QStringLiteral("%1 %2").arg(QLatin1String(command.name), QString::fromUtf8(command.arguments));
}

QString Usage(const Command &command)
{
    return QStringLiteral("用法：orvalin-bank %1\n      %2\n").arg(Invocation(command), QString::fromUtf8(command.summary));
}

QString Help()
{
    QString text = QStringLiteral("orvalin-bank %1：制作、查看和整理 Orvalin 的题库（faq.db）。\n\n"
                                  "用法：orvalin-bank 命令 参数……\n\n命令：\n")
                       .arg(QLatin1String(orvalin::kVersion));
    for (const Command &command : kCommands) {
        if (command.listed)
            text += QStringLiteral("  %1\n      %2\n").arg(Invocation(command), QString::fromUtf8(command.summary));
    }
    text += QStringLiteral("\n选项：\n  -h, --help      显示这段说明\n  -v, --version   显示版本\n");
    return text;
}

// Says `what` on the error stream, followed by `usage`, and gives the status
// of a call that did not fit.
int UsageFailure(const QString &what, const QString &usage)
{
    platform::WriteToConsole(QStringLiteral("orvalin-bank：%1。\n\n%2").arg(what, usage), true);
    return 2;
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
    if (first.isEmpty())
        return UsageFailure(QStringLiteral("少了命令"), Help());
    for (const Command &command : kCommands) {
        if (first != QLatin1String(command.name))
            continue;
        try {
            return command.run(args.mid(2));
        } catch (const UsageError &error) {
            return UsageFailure(QStringLiteral("%1 %2").arg(QLatin1String(command.name), error.what), Usage(command));
        } catch (...) {
            platform::WriteToConsole(
                QStringLiteral("orvalin-bank：%1\n").arg(platform::ExceptionMessage(std::current_exception())), true);
            return 1;
        }
    }
    return UsageFailure(QStringLiteral("不认识的命令“%1”").arg(first), Help());
}
