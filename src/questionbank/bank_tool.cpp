// orvalin-bank: makes a question bank from question+answer lines, or prints
// one as such lines.
//   orvalin-bank create BANK LINES   new bank BANK from the UTF-8 file LINES
//   orvalin-bank dump BANK           prints every row of BANK as question+answer
//   orvalin-bank merge BANK SOURCE   adds to BANK the rows of SOURCE (a bank, or
//                                    question+answer lines in UTF-8 or GB18030)
//                                    that BANK does not hold yet
//   orvalin-bank tidy BANK [--apply] reports duplicate rows and rows with an
//                                    empty question; --apply removes them after
//                                    writing a backup copy beside BANK
//   orvalin-bank startup DIR [STEP]  runs the start-up preparation on DIR/faq.db;
//                                    with STEP, the process aborts right after
//                                    that step (used by the crash tests)
#include "platform/db/connection.h"
#include "platform/error.h"
#include "questionbank/store/bank_access.h"
#include "questionbank/store/bank_file.h"
#include "questionbank/store/bank_merge.h"
#include "questionbank/store/bank_tidy.h"
#include "questionbank/store/question_lines.h"
#include "questionbank/store/startup.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>

namespace {

void PrintLine(const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
}

void OpenToolBank(platform::db::Connection &connection, const QString &bank)
{
    if (!QFileInfo(bank).isFile())
        platform::RaiseError(QStringLiteral("找不到题库 %1").arg(bank));
    questionbank::OpenBank(connection, bank, QString::fromLatin1(questionbank::kDatabasePassword));
}

int Create(const QString &bank, const QString &linesPath)
{
    QFile lines(linesPath);
    if (!lines.open(QIODevice::ReadOnly))
        platform::RaiseError(QStringLiteral("Cannot open file %1").arg(linesPath));
    const QList<questionbank::QuestionRow> rows =
        questionbank::ParseQuestionLines(QString::fromUtf8(lines.readAll()));
    questionbank::CreateBank(bank, rows, QString::fromLatin1(questionbank::kDatabasePassword));
    std::printf("%lld questions written to %s\n", static_cast<long long>(rows.size()),
                bank.toLocal8Bit().constData());
    return 0;
}

int Dump(const QString &bank)
{
    platform::db::Connection connection;
    OpenToolBank(connection, bank);
    for (const questionbank::QuestionRow &row : questionbank::ReadAllRows(connection)) {
        const QByteArray line = questionbank::FormatQuestionLine(row.question, row.answer).toUtf8();
        std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
        std::fputc('\n', stdout);
    }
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
    questionbank::PrepareQuestionBank(connection, dir, [abortAfterStep](questionbank::StartupStep step) {
        if (step == abortAfterStep)
            std::abort(); // as abrupt as a kill: no destructor, no flush of our own
    });
    const int rows = int(questionbank::ReadAllRows(connection).size());
    std::printf("%d\n", rows);
    return 0;
}

int Usage()
{
    std::fprintf(stderr, "usage: orvalin-bank create BANK LINES\n"
                         "       orvalin-bank dump BANK\n"
                         "       orvalin-bank merge BANK SOURCE\n"
                         "       orvalin-bank tidy BANK [--apply]\n"
                         "       orvalin-bank startup DIR [STEP]\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    try {
        if (args.size() == 4 && args.at(1) == QLatin1String("create"))
            return Create(args.at(2), args.at(3));
        if (args.size() == 3 && args.at(1) == QLatin1String("dump"))
            return Dump(args.at(2));
        if (args.size() == 4 && args.at(1) == QLatin1String("merge"))
            return Merge(args.at(2), args.at(3));
        if (args.size() == 3 && args.at(1) == QLatin1String("tidy"))
            return Tidy(args.at(2), false);
        if (args.size() == 4 && args.at(1) == QLatin1String("tidy") && args.at(3) == QLatin1String("--apply"))
            return Tidy(args.at(2), true);
        if ((args.size() == 3 || args.size() == 4) && args.at(1) == QLatin1String("startup"))
            return Startup(args.at(2), args.size() == 4 ? args.at(3).toInt() : 0);
    } catch (const platform::Error &error) {
        std::fprintf(stderr, "orvalin-bank: %s\n", error.what());
        return 1;
    }
    return Usage();
}
