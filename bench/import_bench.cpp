// Batch import of 100 000 question-answer lines: the import dialog's handler
// (split the box's text, store every row in one transaction through one
// prepared insert) against a baseline of one auto-committed insert per line.
// Both banks carry the search index, whose triggers every insert runs.
//
//   import_bench [lines] [baseline-seconds]
//
// The baseline stops after `baseline-seconds` (default 10) and its figure for
// all lines is then extrapolated from the lines it stored. Beside the import's
// wall-clock time the program's CPU time (both threads) is printed: on a
// machine other work keeps busy, it shows what the import itself costs.
#include "platform/db/connection.h"
#include "platform/messages.h"
#include "questionbank/dialogs/Frmdao.h"
#include "questionbank/store/question_lines.h"
#include "questionbank/store/bank_file.h"
#include "questionbank/store/batch_insert.h"
#include "questionbank/store/question_search.h"
#include "questionbank/store/search_index.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

namespace {

const QString kPassword = QString::fromLatin1(questionbank::kDatabasePassword);

QString MakeText(int lines)
{
    QString text;
    text.reserve(lines * 40);
    for (int i = 0; i < lines; ++i)
        text += QStringLiteral("#科举题目第%1题，请问答案是什么+答案%1\r\n").arg(i);
    return text;
}

int RowCount(platform::db::Connection &connection)
{
    return questionbank::CountQuestions(connection);
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int lines = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    const double baselineLimit = argc > 2 ? QString::fromLocal8Bit(argv[2]).toDouble() : 10.0;
    const QString text = MakeText(lines);

    // The dialog's handler, from the box's text to the completion message.
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("faq.db"));
        questionbank::CreateBank(path, {}, kPassword);
        platform::db::Connection connection;
        questionbank::OpenBank(connection, path, kPassword);
        questionbank::EnsureSearchIndex(connection); // as the program's first search page show does
        TFormDao form(connection);
        form.show();
        form.Memo->setPlainText(text);
        platform::MessageRecorder recorder;

        QElapsedTimer timer;
        timer.start();
        const std::clock_t cpuStart = std::clock();
        form.suiButton1Click(&form);
        const double seconds = timer.nsecsElapsed() / 1e9;
        const double cpuSeconds = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;

        if (recorder.shown() != QStringList{QStringLiteral("全部导入完毕。")} || RowCount(connection) != lines) {
            std::fprintf(stderr, "import failed: %s\n", qPrintable(recorder.shown().join(QLatin1Char('|'))));
            return 1;
        }
        std::printf("import dialog, one transaction: %d lines in %.3f s (%.1f us/line; CPU %.3f s)\n", lines,
                    seconds, seconds * 1e6 / lines, cpuSeconds);
    }

    // The parts of the handler: reading the box, splitting, storing.
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("faq.db"));
        questionbank::CreateBank(path, {}, kPassword);
        platform::db::Connection connection;
        questionbank::OpenBank(connection, path, kPassword);
        questionbank::EnsureSearchIndex(connection);
        platform::SkinMemo box;
        box.setPlainText(text);

        QElapsedTimer timer;
        timer.start();
        const QString boxText = box.Text();
        const double read = timer.nsecsElapsed() / 1e9;
        const QList<questionbank::QuestionRow> rows = questionbank::ParseQuestionLines(boxText, questionbank::LineWithoutPlus::AnswerOnly);
        const double split = timer.nsecsElapsed() / 1e9 - read;
        questionbank::InsertQuestionRows(connection, rows);
        const double store = timer.nsecsElapsed() / 1e9 - read - split;
        std::printf("  of which: box text %.3f s, splitting %.3f s, storing %.3f s\n", read, split, store);
    }

    // Baseline: one auto-committed insert per line, as a statement each.
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("faq.db"));
        questionbank::CreateBank(path, {}, kPassword);
        platform::db::Connection connection;
        questionbank::OpenBank(connection, path, kPassword);
        questionbank::EnsureSearchIndex(connection);
        const QList<questionbank::QuestionRow> rows = questionbank::ParseQuestionLines(text, questionbank::LineWithoutPlus::AnswerOnly);

        QElapsedTimer timer;
        timer.start();
        int stored = 0;
        for (const questionbank::QuestionRow &row : rows) {
            questionbank::RunAppendSequence(connection, row.question, row.answer);
            ++stored;
            if ((stored % 256) == 0 && timer.nsecsElapsed() / 1e9 > baselineLimit)
                break;
        }
        const double seconds = timer.nsecsElapsed() / 1e9;
        if (stored == lines)
            std::printf("baseline, auto-commit per line: %d lines in %.3f s (%.1f us/line)\n", lines, seconds,
                        seconds * 1e6 / lines);
        else
            std::printf("baseline, auto-commit per line: %d lines in %.3f s (%.1f us/line), "
                        "%d lines extrapolated: %.1f s\n",
                        stored, seconds, seconds * 1e6 / stored, lines, seconds * lines / stored);
    }
    return 0;
}
