// The search page's lists filled in parts: whether a result comes whole at
// the keystroke, as a first screen completed by the worker thread, or
// entirely from the worker, the lists end up exactly as the plain scan gives
// them; and a keystroke abandons the unfinished search before it.
#include "app/Frmbaby.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/messages.h"
#include "questionbank/search/search_filler.h"
#include "questionbank/search/search_result_model.h"
#include "questionbank/store/bank_access.h"
#include "questionbank/store/question_search.h"
#include "questionbank/store/worker_connection.h"
#include "support/search_support.h"

#include <QFontMetrics>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <climits>

using questionbank::QuestionRow;

namespace {

enum class Fill { AtOnce, FirstScreenThenWorker, WorkerOnly, WorkerInHalves };

// Questions of a few characters, so that short keywords hit many of them.
QList<QuestionRow> MixedRows(int count)
{
    const QString alphabet = QStringLiteral("中国题目答案Ab a'\"%_");
    QRandomGenerator random(16);
    auto text = [&](int minLength, int maxLength) {
        QString s;
        const int length = minLength + int(random.bounded(maxLength - minLength + 1));
        for (int i = 0; i < length; ++i)
            s.append(alphabet.at(int(random.bounded(int(alphabet.size())))));
        return s;
    };
    QList<QuestionRow> rows;
    for (int i = 0; i < count; ++i)
        rows.append({text(1, 14), text(1, 4)});
    return rows;
}

QStringList Numbered(const QStringList &texts)
{
    QStringList lines;
    for (qsizetype k = 0; k < texts.size(); ++k)
        lines.append(QString::number(k) + QLatin1Char('-') + texts.at(k));
    return lines;
}

struct SearchWindow {
    explicit SearchWindow(const QList<QuestionRow> &rows) : bank(rows), form(bank.Folder())
    {
        form.FormShow(&form);
        form.suiPageControl1->ShowPage(form.suiTabSheet4);
        form.show();
        recorder.clear();
    }
    void SetFill(Fill fill)
    {
        switch (fill) {
        case Fill::AtOnce:
            form.SearchFill->SetAllowances({INT_MAX, INT_MAX}, {INT_MAX, INT_MAX});
            break;
        case Fill::FirstScreenThenWorker:
            form.SearchFill->SetAllowances({0, 0}, {INT_MAX, INT_MAX});
            break;
        case Fill::WorkerOnly:
            form.SearchFill->SetAllowances({0, 0}, {0, 0});
            break;
        case Fill::WorkerInHalves:
            form.SearchFill->SetAllowances({0, 0}, {0, 0});
            form.SearchFill->SetSplitRowids(2);
            break;
        }
    }
    void Type(const QString &text) { searchtest::TypeReplacing(form.EdtFound, text); }

    platform::MessageRecorder recorder;
    searchtest::TempBank bank;
    TFormBaby form;
};

} // namespace

Q_DECLARE_METATYPE(Fill)

class SearchFillerTest : public QObject {
    Q_OBJECT
private slots:
    void completedListsEqualThePlainScan_data();
    void completedListsEqualThePlainScan();
    void nextKeystrokeAbandonsTheLongSearch();
    void keystrokeDoesNotWaitForAnotherConnectionsWrite_data();
    void keystrokeDoesNotWaitForAnotherConnectionsWrite();
    void lineChosenInTheFirstScreenStaysChosen();
    void foretoldLinesBecomeTheLinesThatCame_data();
    void foretoldLinesBecomeTheLinesThatCame();
};

void SearchFillerTest::completedListsEqualThePlainScan_data()
{
    QTest::addColumn<Fill>("fill");
    QTest::addColumn<QString>("keyword");
    const struct {
        const char *name;
        Fill fill;
    } fills[] = {{"at once", Fill::AtOnce},
                 {"first screen, then worker", Fill::FirstScreenThenWorker},
                 {"worker only", Fill::WorkerOnly},
                 {"worker, in two halves", Fill::WorkerInHalves}};
    const QStringList keywords = {QStringLiteral("中国"),  QStringLiteral("题a"),
                                  QStringLiteral("答案题"), QStringLiteral("a'\""),
                                  QStringLiteral("中%国"), QStringLiteral("b_中"),
                                  QStringLiteral("找不到")};
    for (const auto &f : fills)
        for (const QString &keyword : keywords)
            QTest::addRow("%s: %s", f.name, qPrintable(keyword)) << f.fill << keyword;
}

void SearchFillerTest::completedListsEqualThePlainScan()
{
    QFETCH(Fill, fill);
    QFETCH(QString, keyword);
    const QList<QuestionRow> rows = MixedRows(3000);
    SearchWindow w(rows);
    w.SetFill(fill);
    QSignalSpy completed(w.form.SearchFill, &questionbank::SearchFiller::Completed);

    w.Type(keyword);
    QTRY_VERIFY(!w.form.SearchFill->Busy());
    QCOMPARE(completed.size(), 1);

    const questionbank::QuestionRows expected =
        questionbank::FindQuestions(*w.form.ADOConnection1, keyword, questionbank::SearchPath::Scan);
    const QStringList questions = Numbered(expected.questions);
    QCOMPARE(w.form.QuestionLines->Lines(), questions);
    QCOMPARE(w.form.AnswerLines->Lines(), Numbered(expected.answers));
    // Nothing left foretold that did not come.
    QCOMPARE(w.form.QuestionLines->ExpectedRows(), questions.size());
    QCOMPARE(w.form.AnswerLines->ExpectedRows(), questions.size());
    QCOMPARE(w.form.SearchFill->Ids(), expected.ids);
    QCOMPARE(w.form.LabQ->isVisible(), questions.isEmpty());
    if (!questions.isEmpty()) {
        const QFontMetrics metrics(w.form.MemoQuestion->font());
        int widest = 0;
        for (const QString &line : questions)
            widest = qMax(widest, metrics.horizontalAdvance(line));
        QCOMPARE(w.form.QuestionExtent(), widest + 20);
    }
    QCOMPARE(w.recorder.shown(), QStringList{});
}

// A search still being read when the next key is typed ends there: only the
// second keyword's result ever reaches the lists.
void SearchFillerTest::nextKeystrokeAbandonsTheLongSearch()
{
    QList<QuestionRow> rows;
    for (int i = 0; i < 40000; ++i)
        rows.append({QStringLiteral("常见的题目%1").arg(i), QStringLiteral("答%1").arg(i)});
    rows.append({QStringLiteral("少见的题目"), QStringLiteral("少")});
    SearchWindow w(rows);
    w.SetFill(Fill::WorkerOnly);
    QSignalSpy completed(w.form.SearchFill, &questionbank::SearchFiller::Completed);

    w.Type(QStringLiteral("的题目"));
    QVERIFY(w.form.SearchFill->Busy());
    w.Type(QStringLiteral("少见"));
    QTRY_VERIFY(!w.form.SearchFill->Busy());
    QCOMPARE(w.form.QuestionLines->Lines(), QStringList{"0-少见的题目"});
    QCOMPARE(w.form.AnswerLines->Lines(), QStringList{"0-少"});
    QCOMPARE(completed.size(), 1);

    // Emptied down to two bytes while reading: nothing arrives afterwards.
    w.Type(QStringLiteral("的题目"));
    w.Type(QStringLiteral("的"));
    QVERIFY(!w.form.SearchFill->Busy());
    w.Type(QStringLiteral("少见的"));
    QTRY_VERIFY(!w.form.SearchFill->Busy());
    QCOMPARE(w.form.QuestionLines->Lines(), QStringList{"0-少见的题目"});
    QCOMPARE(completed.size(), 2);
}

// While a worker's write (a part of an index build, a merge) holds the bank,
// a keystroke neither waits for it nor fails: its search is read on the
// worker once the write is over, whole.
void SearchFillerTest::keystrokeDoesNotWaitForAnotherConnectionsWrite_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::newRow("few hits, whole at the keystroke otherwise") << QStringLiteral("案Ab");
    QTest::newRow("many hits, a first screen otherwise") << QStringLiteral("中国");
    QTest::newRow("no hits") << QStringLiteral("找不到");
}

void SearchFillerTest::keystrokeDoesNotWaitForAnotherConnectionsWrite()
{
    QFETCH(QString, keyword);
    SearchWindow w(MixedRows(3000));
    const questionbank::QuestionRows expected =
        questionbank::FindQuestions(*w.form.ADOConnection1, keyword, questionbank::SearchPath::Scan);
    QSignalSpy completed(w.form.SearchFill, &questionbank::SearchFiller::Completed);

    const auto writer = questionbank::OpenWorkerConnection(questionbank::AddressOf(*w.form.ADOConnection1),
                                                           questionbank::WorkerUse::Writing);
    platform::db::Statement(*writer, QStringLiteral("BEGIN EXCLUSIVE")).Run();
    w.Type(keyword);
    QCOMPARE(w.recorder.shown(), QStringList{});
    QVERIFY(w.form.SearchFill->Busy());
    QCOMPARE(w.form.QuestionLines->rowCount(), 0);
    platform::db::Statement(*writer, QStringLiteral("COMMIT")).Run();

    QTRY_VERIFY(!w.form.SearchFill->Busy());
    QCOMPARE(completed.size(), 1);
    QCOMPARE(w.form.QuestionLines->Lines(), Numbered(expected.questions));
    QCOMPARE(w.form.AnswerLines->Lines(), Numbered(expected.answers));
    QCOMPARE(w.form.LabQ->isVisible(), expected.questions.isEmpty());
    QCOMPARE(w.recorder.shown(), QStringList{});
}

// A player who clicks a line of the first screen before the rest arrives
// keeps that line, and its answer, when the lists are completed.
void SearchFillerTest::lineChosenInTheFirstScreenStaysChosen()
{
    QList<QuestionRow> rows;
    for (int i = 0; i < 20000; ++i)
        rows.append({QStringLiteral("常见的题目%1").arg(i), QStringLiteral("答%1").arg(i)});
    SearchWindow w(rows);
    w.SetFill(Fill::FirstScreenThenWorker);

    w.Type(QStringLiteral("的题目"));
    QVERIFY(w.form.SearchFill->Busy());
    // Every row holds the keyword: the first screen tells how many lines
    // are coming, and the scroll bar stands for all of them at once.
    QCOMPARE(w.form.QuestionLines->Lines().size(), w.form.SearchFill->Ids().size());
    QVERIFY(w.form.QuestionLines->Lines().size() > 3);
    QCOMPARE(w.form.QuestionLines->ExpectedRows(), 20000);
    QCOMPARE(w.form.AnswerLines->ExpectedRows(), 20000);
    QScrollBar *bar = w.form.MemoQuestion->verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 19900);
    QTest::mouseClick(w.form.MemoQuestion->viewport(), Qt::LeftButton, {},
                      w.form.MemoQuestion->visualRect(w.form.QuestionLines->index(2)).center());
    const int foretoldRange = bar->maximum();
    QTRY_VERIFY(!w.form.SearchFill->Busy());

    QCOMPARE(w.form.QuestionLines->rowCount(), 20000);
    QTRY_COMPARE(bar->maximum(), foretoldRange);
    QCOMPARE(w.form.MemoQuestion->currentIndex().row(), 2);
    QCOMPARE(w.form.MemoAnswer->currentIndex().row(), 2);
    QCOMPARE(w.form.QuestionLines->Line(19999), QStringLiteral("19999-常见的题目19999"));
    QCOMPARE(w.form.SearchFill->Ids().size(), 20000);
}

// The empty lines standing for a result still on its way become exactly the
// lines that came, more or fewer than foretold, without a reset of the list
// (which would lose the line chosen and the scroll position).
void SearchFillerTest::foretoldLinesBecomeTheLinesThatCame_data()
{
    QTest::addColumn<int>("foretold");
    QTest::addColumn<int>("came");
    QTest::newRow("as many") << 5 << 5;
    QTest::newRow("more") << 2 << 6;
    QTest::newRow("fewer") << 9 << 3;
    QTest::newRow("none more") << 4 << 0;
}

void SearchFillerTest::foretoldLinesBecomeTheLinesThatCame()
{
    QFETCH(int, foretold);
    QFETCH(int, came);
    SearchResultModel model(13);
    model.SetTexts({QStringLiteral("甲"), QStringLiteral("乙")});
    model.SetPending(foretold);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.ExpectedRows(), 2 + foretold);

    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QStringList whole = model.Texts();
    for (int i = 0; i < came; ++i)
        whole.append(QStringLiteral("丙%1").arg(i));
    model.Extend(whole);
    QCOMPARE(reset.size(), 0);
    QCOMPARE(model.rowCount(), 2 + came);
    QCOMPARE(model.ExpectedRows(), 2 + came);
    QCOMPARE(model.Texts(), whole);
    QCOMPARE(model.Line(model.rowCount() - 1), QString::number(model.rowCount() - 1) + QLatin1Char('-') + whole.last());
}

QTEST_MAIN(SearchFillerTest)
#include "search_filler_test.moc"
