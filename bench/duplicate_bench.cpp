// Finding rows a bank already holds (same question, same answer) before
// storing, and cleaning a bank, on banks of 100 000 and 1 000 000 generated
// questions (generated_questions.h):
//  - an add (1 row) and imports of 1 000 and 10 000 lines, half of them
//    already in the bank: the time to count the duplicates with the lookup
//    the program chooses, and beside it each of the two lookups (by key,
//    and comparing every row of the bank);
//  - a merge of a 10 000-row source, half of it already in the bank, twice
//    (the second adds nothing): reading nothing, counting and storing;
//  - tidy: finding the repeated rows and the rows without a question (the
//    bank holds 1 in 100 rows twice and 100 without a question), then
//    removing them in one transaction.
//
// Beside each wall-clock time the program's CPU time (both threads of an
// import or merge) is printed: on a machine other work keeps busy, it shows
// what the work itself costs.
//
//   duplicate_bench [--quick] [--size N] [--keep DIR]
//       --quick (or ORVALIN_BENCH_QUICK=1) skips the 1 000 000-question bank;
//       --size N measures the bank of N questions only; --keep DIR keeps
//       each generated bank in DIR for the next run, which works on a copy.
#include "generated_questions.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "questionbank/store/bank_access.h"
#include "questionbank/store/bank_file.h"
#include "questionbank/store/bank_merge.h"
#include "questionbank/store/bank_tidy.h"
#include "questionbank/store/duplicate_rows.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <ctime>
#include <cstdio>

namespace {

using questionbank::QuestionRow;

const QString kPassword = QString::fromLatin1(questionbank::kDatabasePassword);
constexpr int kRepeatEvery = 100; // one bank row in this many is stored twice
constexpr int kEmptyQuestions = 100;

double Milliseconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Wall-clock and CPU time since the last restart, in milliseconds.
class Stopwatch {
public:
    Stopwatch() { Restart(); }
    void Restart()
    {
        wall_.restart();
        cpu_ = std::clock();
    }
    double Wall() const { return Milliseconds(wall_); }
    double Cpu() const { return double(std::clock() - cpu_) * 1000.0 / CLOCKS_PER_SEC; }

private:
    QElapsedTimer wall_;
    std::clock_t cpu_ = 0;
};

// The page cache the window 速查 gives its merge's connection.
constexpr const char *kMergeCache = "PRAGMA cache_size = -65536";

// `count` rows, every other one taken from `bankRows` (spread over it), the
// others new.
QList<QuestionRow> Batch(int count, const QList<QuestionRow> &bankRows, QRandomGenerator &random)
{
    const QList<QuestionRow> fresh = benchbank::GenerateRows(count / 2, random);
    QList<QuestionRow> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i)
        rows.append(i % 2 == 0 ? bankRows.at(int((qint64(i) * 7919) % bankRows.size())) : fresh.at(i / 2));
    return rows;
}

bool RunBank(int size, const QString &keep)
{
    QRandomGenerator random(benchbank::kSeed);
    QList<QuestionRow> rows = benchbank::GenerateRows(size, random);
    const QList<QuestionRow> unique = rows;
    for (int i = 0; i < size; i += kRepeatEvery)
        rows.append(unique.at(i));
    for (int i = 0; i < kEmptyQuestions; ++i)
        rows.append({QString(), benchbank::RandomText(random, 4)});

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("faq.db"));
    const QString kept = keep.isEmpty() ? QString() : QDir(keep).filePath(QStringLiteral("faq-%1.db").arg(size));
    QElapsedTimer timer;
    timer.start();
    if (!kept.isEmpty() && QFile::exists(kept)) {
        if (!QFile::copy(kept, path))
            return false;
        std::printf("\n%d questions (and %d repeated, %d without a question): bank copied from %s\n", size,
                    int(rows.size()) - size - kEmptyQuestions, kEmptyQuestions, qPrintable(kept));
    } else {
        questionbank::CreateBank(path, rows, kPassword);
        std::printf("\n%d questions (and %d repeated, %d without a question): bank made in %.1f s\n", size,
                    int(rows.size()) - size - kEmptyQuestions, kEmptyQuestions, Milliseconds(timer) / 1000);
        if (!kept.isEmpty() && (!QDir().mkpath(keep) || !QFile::copy(path, kept)))
            return false;
    }
    platform::db::Connection connection;
    questionbank::OpenBank(connection, path, kPassword);

    std::printf("%-22s %10s %10s %10s %10s %9s\n", "duplicates counted for", "chosen", "(CPU)", "key", "scan",
                "found");
    Stopwatch watch;
    for (const int count : {1, 1000, 10000}) {
        const QList<QuestionRow> batch = Batch(count, unique, random);
        double ms[3] = {};
        double cpu = 0;
        int found[3] = {};
        // The chosen lookup last, on pages the other two have read.
        for (const int k : {1, 2, 0}) {
            watch.Restart();
            const QList<bool> marks =
                k == 0 ? questionbank::MarkDuplicates(connection, batch)
                       : questionbank::MarkDuplicates(connection, batch,
                                                      k == 1 ? questionbank::DuplicateLookup::Key
                                                             : questionbank::DuplicateLookup::Scan);
            ms[k] = watch.Wall();
            cpu = watch.Cpu();
            found[k] = questionbank::CountMarked(marks);
        }
        if (found[0] != found[1] || found[1] != found[2] || found[0] != (count + 1) / 2) {
            std::fprintf(stderr, "the lookups disagree: %d / %d / %d\n", found[0], found[1], found[2]);
            return false;
        }
        const QString label = count == 1 ? QStringLiteral("an add (1 row)")
                                         : QStringLiteral("an import of %1 lines").arg(count);
        std::printf("%-22s %7.1f ms %7.1f ms %7.1f ms %7.1f ms %9d\n", qPrintable(label), ms[0], cpu, ms[1], ms[2],
                    found[0]);
    }

    const QList<QuestionRow> source = Batch(10000, unique, random);
    platform::db::ExecuteScript(connection.Handle(), kMergeCache);
    for (int run = 1; run <= 2; ++run) {
        watch.Restart();
        const questionbank::MergeResult result = questionbank::MergeRows(connection, source);
        std::printf("merge of 10000 rows, run %d: %d added, %d skipped in %.0f ms (CPU %.0f ms)\n", run,
                    result.added, result.skipped, watch.Wall(), watch.Cpu());
    }

    watch.Restart();
    const questionbank::UntidyRows untidy = questionbank::FindUntidyRows(connection);
    const double findMs = watch.Wall();
    const double findCpu = watch.Cpu();
    const QList<qint64> ids = untidy.All();
    watch.Restart();
    questionbank::RemoveRows(connection, ids);
    std::printf("tidy: %lld repeated and %lld without a question found in %.0f ms (CPU %.0f ms), "
                "removed in %.0f ms (CPU %.0f ms)\n",
                static_cast<long long>(untidy.duplicates.size()),
                static_cast<long long>(untidy.emptyQuestions.size()), findMs, findCpu, watch.Wall(), watch.Cpu());
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const bool quick = arguments.contains(QStringLiteral("--quick"))
                       || qEnvironmentVariableIntValue("ORVALIN_BENCH_QUICK") != 0;
    auto option = [&](const char *name) {
        const qsizetype at = arguments.indexOf(QString::fromLatin1(name));
        return at >= 0 ? arguments.value(at + 1) : QString();
    };
    const int onlySize = option("--size").toInt();
    const QString keep = option("--keep");
    for (const int size : {100000, 1000000}) {
        if ((quick && size >= 1000000) || (onlySize > 0 && size != onlySize))
            continue;
        if (!RunBank(size, keep))
            return 1;
    }
    if (onlySize > 0 && onlySize != 100000 && onlySize != 1000000 && !RunBank(onlySize, keep))
        return 1;
    return 0;
}
