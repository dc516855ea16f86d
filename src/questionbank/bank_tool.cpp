// orvalin-bank: makes a question bank from question+answer lines, or prints
// one as such lines.
//   orvalin-bank create BANK LINES   new bank BANK from the UTF-8 file LINES
//   orvalin-bank dump BANK           prints every row of BANK as question+answer
//   orvalin-bank find [--limit N] BANK TEXT
//                                    prints the N (default 5) questions that best
//                                    match TEXT as question+answer, best first
//   orvalin-bank read-screen [--limit N] BANK IMAGE
//                                    reads the question off the picture IMAGE
//                                    (PNG or JPEG) as the reading key does, prints
//                                    the text read, then the matches as find does
//   orvalin-bank startup DIR [STEP]  runs the start-up preparation on DIR/faq.db;
//                                    with STEP, the process aborts right after
//                                    that step (used by the crash tests)
#include "platform/db/connection.h"
#include "platform/error.h"
#include "questionbank/reading/text_recognizer.h"
#include "questionbank/store/bank_access.h"
#include "questionbank/store/bank_file.h"
#include "questionbank/store/lookup_index.h"
#include "questionbank/store/question_lines.h"
#include "questionbank/store/question_lookup.h"
#include "questionbank/store/startup.h"

#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <cstdio>
#include <cstdlib>

namespace {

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

void PrintLine(const QString &text)
{
    const QByteArray line = text.toUtf8();
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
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

// "[--limit N] BANK X", the arguments after "find" or "read-screen", given
// to `command` as BANK, X and N; -1 when they do not fit.
template <typename Command>
int LookupCommand(QStringList args, Command command)
{
    int limit = kDefaultFindLimit;
    if (!args.isEmpty() && args.front() == QLatin1String("--limit")) {
        bool number = false;
        limit = args.size() > 1 ? args.at(1).toInt(&number) : 0;
        if (!number || limit <= 0) {
            std::fprintf(stderr, "orvalin-bank: --limit 后面要写一个正整数，例如 --limit 3\n");
            return 2;
        }
        args = args.mid(2);
    }
    if (args.size() != 2)
        return -1;
    return command(args.at(0), args.at(1), limit);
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
                         "       orvalin-bank find [--limit N] BANK TEXT\n"
                         "       orvalin-bank read-screen [--limit N] BANK IMAGE\n"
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
        if (args.size() >= 2 && args.at(1) == QLatin1String("find")) {
            const int status = LookupCommand(args.mid(2), Find);
            if (status >= 0)
                return status;
        }
        if (args.size() >= 2 && args.at(1) == QLatin1String("read-screen")) {
            const int status = LookupCommand(args.mid(2), ReadScreen);
            if (status >= 0)
                return status;
        }
        if ((args.size() == 3 || args.size() == 4) && args.at(1) == QLatin1String("startup"))
            return Startup(args.at(2), args.size() == 4 ? args.at(3).toInt() : 0);
    } catch (const platform::Error &error) {
        std::fprintf(stderr, "orvalin-bank: %s\n", error.what());
        return 1;
    }
    return Usage();
}
