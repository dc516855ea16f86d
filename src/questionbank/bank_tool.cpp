// orvalin-bank: makes a question bank from question+answer lines, or prints
// one as such lines.
//   orvalin-bank create BANK LINES   new bank BANK from the file LINES (UTF-8 or GBK)
//   orvalin-bank dump BANK           prints every row of BANK as question+answer
//   orvalin-bank startup DIR [STEP]  runs the start-up preparation on DIR/faq.db;
//                                    with STEP, the process aborts right after
//                                    that step (used by the crash tests)
#include "platform/db/connection.h"
#include "platform/error.h"
#include "questionbank/store/bank_access.h"
#include "questionbank/store/bank_file.h"
#include "questionbank/store/question_file.h"
#include "questionbank/store/question_lines.h"
#include "questionbank/store/startup.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <cstdlib>

namespace {

int Create(const QString &bank, const QString &linesPath)
{
    const QList<questionbank::QuestionRow> rows =
        questionbank::ParseQuestionLines(questionbank::ReadQuestionFile(linesPath));
    questionbank::CreateBank(bank, rows, QString::fromLatin1(questionbank::kDatabasePassword));
    std::printf("%lld questions written to %s\n", static_cast<long long>(rows.size()),
                bank.toLocal8Bit().constData());
    return 0;
}

int Dump(const QString &bank)
{
    platform::db::Connection connection;
    questionbank::OpenBank(connection, bank, QString::fromLatin1(questionbank::kDatabasePassword));
    for (const questionbank::QuestionRow &row : questionbank::ReadAllRows(connection)) {
        const QByteArray line = questionbank::FormatQuestionLine(row.question, row.answer).toUtf8();
        std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
        std::fputc('\n', stdout);
    }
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

int Usage()
{
    std::fprintf(stderr, "usage: orvalin-bank create BANK LINES\n"
                         "       orvalin-bank dump BANK\n"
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
        if ((args.size() == 3 || args.size() == 4) && args.at(1) == QLatin1String("startup"))
            return Startup(args.at(2), args.size() == 4 ? args.at(3).toInt() : 0);
    } catch (const platform::Error &error) {
        std::fprintf(stderr, "orvalin-bank: %s\n", error.what());
        return 1;
    }
    return Usage();
}
