// Start-up time with an empty bank and with a 200 MB bank: the time from the
// start of the question bank's preparation (FormCreate) to the question count
// read by the show sequence (the count the bank keeps), and,
// when the windows can be built, the main window's construction and first
// show under the offscreen platform.
//
//   startup_bench [MEGABYTES]   (default 200)

#include "app/app_identity.h"
#include "app/Frmbaby.h"
#include "platform/application.h"
#include "platform/db/connection.h"
#include "platform/db/savepoint.h"
#include "questionbank/store/batch_insert.h"
#include "platform/messages.h"
#include "questionbank/store/bank_file.h"
#include "questionbank/store/question_search.h"
#include "questionbank/store/startup.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>

namespace {

const QString kPassword = QString::fromLatin1(questionbank::kDatabasePassword);

// Fills the bank in `dir` with rows of about 200 bytes until the file holds
// `megabytes`.
void FillBank(const QString &dir, qint64 megabytes)
{
    platform::db::Connection connection;
    questionbank::OpenBank(connection, questionbank::BankPath(dir), kPassword);
    const QString question = QStringLiteral("下列哪一项是第%1道练习题的正确说法，请在四个选项中选出唯一的答案？T");
    const QString answer = QStringLiteral("第%1题的答案是选项甲，因为题目所说的内容与史书记载一致");
    const qint64 target = megabytes * 1024 * 1024;
    int n = 0;
    while (QFileInfo(questionbank::BankPath(dir)).size() < target) {
        platform::db::AllOrNothing(connection, "fill", [&] {
            for (int i = 0; i < 20000; ++i, ++n)
                questionbank::RunAppendSequence(connection, question.arg(n), answer.arg(n));
        });
    }
}

struct StoreTiming {
    double milliseconds;
    int count;
};

StoreTiming TimeStoreStartup(const QString &dir)
{
    QElapsedTimer timer;
    timer.start();
    platform::db::Connection connection;
    questionbank::PrepareQuestionBank(connection, dir);
    const int count = questionbank::CountQuestions(connection);
    return {timer.nsecsElapsed() / 1e6, count};
}

double TimeCountStar(const QString &dir)
{
    platform::db::Connection connection;
    questionbank::OpenBank(connection, questionbank::BankPath(dir), kPassword);
    QElapsedTimer timer;
    timer.start();
    sqlite3_exec(connection.Handle(), "select count(*) from t_faq", nullptr, nullptr, nullptr);
    return timer.nsecsElapsed() / 1e6;
}

double Median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// The whole window: TFormBaby's construction (FormCreate included) and its
// first show (the show sequence with the question count), on the bank in
// `bankDir`.
double TimeWindowStartup(const QString &bankDir, QString *countText)
{
    platform::MessageRecorder recorder;
    QElapsedTimer timer;
    timer.start();
    double ms;
    {
        TFormBaby window(bankDir);
        window.ShowFirst();
        QCoreApplication::processEvents();
        ms = timer.nsecsElapsed() / 1e6;
        *countText = window.LabNum ? window.LabNum->text() : QString();
    }
    if (!recorder.shown().isEmpty())
        *countText += QStringLiteral(" (boxes: %1)").arg(recorder.shown().join(QStringLiteral(" | ")));
    return ms;
}

void Report(const char *label, const QString &dir, bool withWindow)
{
    QList<double> store;
    int count = 0;
    for (int run = 0; run < 7; ++run) {
        const StoreTiming t = TimeStoreStartup(dir);
        store.append(t.milliseconds);
        count = t.count;
    }
    QList<double> countStar;
    for (int run = 0; run < 3; ++run)
        countStar.append(TimeCountStar(dir));
    std::printf("%-10s %8.1f MB  %9d rows  preparation + count: median %7.2f ms (min %.2f)"
                "  [plain count(*) would take %.1f ms]\n",
                label, QFileInfo(questionbank::BankPath(dir)).size() / 1048576.0, count,
                Median(store), *std::min_element(store.begin(), store.end()), Median(countStar));
    if (withWindow) {
        QList<double> window;
        QString text;
        for (int run = 0; run < 3; ++run)
            window.append(TimeWindowStartup(dir, &text));
        std::printf("%-10s window construction + first show: %7.1f / %7.1f / %7.1f ms (runs 1-3),"
                    " count label \"%s\"\n",
                    label, window.at(0), window.at(1), window.at(2), text.toUtf8().constData());
    }
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::PrepareProcess();
    QApplication app(argc, argv);
    app::SetUpApplication(app);
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 200;
    const bool withWindow = qEnvironmentVariableIsEmpty("ORVALIN_BENCH_NO_WINDOW");

    QTemporaryDir emptyDir, bigDir;
    questionbank::CreateBank(questionbank::BankPath(emptyDir.path()), {}, kPassword);
    questionbank::CreateBank(questionbank::BankPath(bigDir.path()), {}, kPassword);
    QElapsedTimer fill;
    fill.start();
    FillBank(bigDir.path(), megabytes);
    std::printf("made a %lld MB bank in %.1f s\n", megabytes, fill.elapsed() / 1000.0);

    Report("empty", emptyDir.path(), withWindow);
    Report("big", bigDir.path(), withWindow);
    return 0;
}
