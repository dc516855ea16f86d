// The page "科举助手" driven as a player would: typing keywords, reading the
// two numbered lists, moving through them, and the count set at start-up.
#include "app/Frmbaby.h"
#include "platform/db/connection.h"
#include "questionbank/store/batch_insert.h"
#include "platform/handler_guard.h"
#include "platform/messages.h"
#include "questionbank/dialogs/Frmadd.h"
#include "questionbank/dialogs/Frmboli.h"
#include "questionbank/search/search_result_model.h"
#include "questionbank/store/search_index.h"
#include "support/search_support.h"

#include <QFontMetrics>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using questionbank::QuestionRow;

namespace {

// Fourteen rows, each chosen for a case. The long second question widens the list past its
// viewport. "abc中国" has the keyword at its end. "问答在答案里吗" holds 中国 only in its answer. The 100%,
// a_b and axb rows test the percent and underscore wildcards, and "it's" tests the apostrophe.
const QList<QuestionRow> kRows = {
    {"中国的首都是哪里", "北京"},
    {"Vexa里最强的宠物是哪一只呢，请仔细回想一下它的名字，再把它的名字写在这里，写完以后按回车", "龙"},
    {"abc中国", "末尾"},
    {"it's a question", "yes"},
    {"问答在答案里吗", "中国"},
    {"中a题", "中英"},
    {"ab题", "两个字母"},
    {"100%的命中率", "是"},
    {"a_b题", "下划线"},
    {"axb题", "任意"},
    {"题目一", "一"},
    {"题目二", "二"},
    {"题目三", "三"},
    {"题目四", "四"},
};

QStringList Lines(const SearchResultModel *model)
{
    return model->Lines();
}

// The widgets the Tab key visits, starting at `first`.
QList<QWidget *> TabOrderFrom(QWidget *first, int count)
{
    QList<QWidget *> order{first};
    for (QWidget *w = first->nextInFocusChain(); order.size() < count && w != first;
         w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(first->window()) && w->isEnabled())
            order.append(w);
    }
    return order;
}

// A window whose show sequence has run on a bank holding `rows`.
struct ShownWindow {
    // Optionally drops the search index before FormShow, so the show sequence has to build it. The
    // recorder is cleared at the end, so each test sees only the messages its own steps raise.
    explicit ShownWindow(const QList<QuestionRow> &rows, bool withSearchIndex = true)
        : bank(rows), form(bank.Folder())
    {
        // Nothing may be shown while the window opens the bank.
        QCOMPARE(recorder.shown(), QStringList{});
        if (!withSearchIndex)
            searchtest::DropSearchIndex(*form.ADOConnection1);
        form.FormShow(&form);
        form.suiPageControl1->ShowPage(form.suiTabSheet4);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        recorder.clear();
    }
    void Type(const QString &text) { searchtest::TypeReplacing(form.EdtFound, text); }

    platform::MessageRecorder recorder; // before the window, which opens the bank
    // The bank must stay declared before the form. The form's initializer reads bank.Folder(), and
    // members are built in declaration order.
    searchtest::TempBank bank;
    TFormBaby form;
};

} // namespace

class SearchPageTest : public QObject {
    Q_OBJECT
private slots:
    void controlsSitWhereThePageSays();
    void searchRunsOnlyPastTwoBytes_data();
    void searchRunsOnlyPastTwoBytes();
    void deletingBackToTwoBytesEmptiesTheLists();
    void threeFoundAreNumberedZeroToTwo();
    void specialCharactersKeepTheirMeaning_data();
    void specialCharactersKeepTheirMeaning();
    void selectingAQuestionSelectsItsAnswer();
    void keywordBoxLeadsToTheResults();
    void extentIsWidestLinePlusTwentyAndOutlivesAnEmptySearch();
    void countIsFixedAtStartUp();
    void emptyBankShowsZeroAndFindsNothing();
    void closedBankShowsTheErrorAndKeepsTheListsEmpty();
    void buttonsOpenTheDialogs();
};

// Each control must be a direct child of the search tab sheet at its exact geometry. findChild by
// its name must also return that same control.
void SearchPageTest::controlsSitWhereThePageSays()
{
    ShownWindow w(kRows);
    TFormBaby &f = w.form;
    struct Expected {
        QWidget *control;
        QRect geometry;
    };
    const Expected expected[] = {
        {f.Label17, {11, 34, 156, 13}},   {f.EdtFound, {166, 31, 121, 19}},
        {f.BtnAdd, {305, 25, 76, 27}},    {f.suiButton2, {393, 25, 76, 27}},
        {f.LabQ, {13, 63, 554, 13}},      {f.Label18, {14, 87, 41, 19}},
        {f.Label19, {387, 87, 41, 19}},   {f.MemoQuestion, {15, 110, 370, 261}},
        {f.MemoAnswer, {388, 110, 193, 261}}, {f.LabNum, {14, 377, 345, 13}},
        {f.Label20, {16, 400, 57, 13}},   {f.Label21, {73, 400, 500, 13}},
        {f.Label22, {13, 421, 564, 13}},  {f.Label23, {13, 442, 563, 13}},
        {f.Label24, {13, 464, 556, 13}},
    };
    for (const Expected &e : expected) {
        QVERIFY(e.control != nullptr);
        QCOMPARE(e.control->parentWidget(), f.suiTabSheet4);
        QCOMPARE(e.control->geometry(), e.geometry);
        QCOMPARE(f.suiTabSheet4->findChild<QWidget *>(e.control->objectName()), e.control);
    }
    QCOMPARE(f.FrameSize(), QSize(592, 537));
    QCOMPARE(f.BtnAdd->text(), QStringLiteral("增加题库"));
    QCOMPARE(f.suiButton2->text(), QStringLiteral("剥离答案"));
    QCOMPARE(f.Label17->text(), QStringLiteral("输入两个或以上关键字："));
    QCOMPARE(f.EdtFound->accessibleName(), QStringLiteral("输入两个或以上关键字"));
    QCOMPARE(f.Label18->font().bold(), true);
    QCOMPARE(f.LabQ->palette().color(QPalette::WindowText), platform::colors::Green);
    QCOMPARE(f.LabNum->palette().color(QPalette::WindowText), platform::colors::Navy);
    // From the keyword box straight to the results.
    QCOMPARE(TabOrderFrom(f.EdtFound, 5),
             (QList<QWidget *>{f.EdtFound, f.MemoQuestion, f.MemoAnswer, f.BtnAdd, f.suiButton2}));
    QCOMPARE(f.MemoQuestion->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(f.MemoAnswer->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(!f.LabQ->isVisible());
}

// Keywords of 2 GBK bytes or fewer run no search, even where questions hold them.
void SearchPageTest::searchRunsOnlyPastTwoBytes_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QStringList>("questions");
    QTest::newRow("one Chinese character, 2 bytes") << "中" << QStringList{};
    QTest::newRow("two ASCII letters, 2 bytes") << "ab" << QStringList{};
    QTest::newRow("Chinese and ASCII, 3 bytes") << "中a" << QStringList{"0-中a题"};
    QTest::newRow("three ASCII letters, 3 bytes") << "abc" << QStringList{"0-abc中国"};
    QTest::newRow("ASCII letters and Chinese") << "ab题" << QStringList{"0-ab题"};
    QTest::newRow("two Chinese characters, 4 bytes")
        << "中国" << QStringList{"0-中国的首都是哪里", "1-abc中国"};
}

// The keyword stays in the box, the answer list has the same number of lines as the question list,
// and no not-found label or message appears.
void SearchPageTest::searchRunsOnlyPastTwoBytes()
{
    QFETCH(QString, keyword);
    QFETCH(QStringList, questions);
    ShownWindow w(kRows);
    w.Type(keyword);
    QCOMPARE(w.form.EdtFound->text(), keyword);
    QCOMPARE(Lines(w.form.QuestionLines), questions);
    QCOMPARE(w.form.AnswerLines->rowCount(), questions.size());
    QVERIFY(!w.form.LabQ->isVisible());
    QCOMPARE(w.recorder.shown(), QStringList{});
}

// Backspace from "中国" leaves "中", 2 bytes, which empties both lists without showing the not-found
// label. From "zzz", which finds nothing, Backspace to "zz" hides the label again.
void SearchPageTest::deletingBackToTwoBytesEmptiesTheLists()
{
    ShownWindow w(kRows);
    w.form.EdtFound->setFocus();
    w.Type(QStringLiteral("中国"));
    QCOMPARE(w.form.QuestionLines->rowCount(), 2);
    QTest::keyClick(w.form.EdtFound, Qt::Key_Backspace);
    QCOMPARE(w.form.EdtFound->text(), QStringLiteral("中"));
    QCOMPARE(w.form.QuestionLines->rowCount(), 0);
    QCOMPARE(w.form.AnswerLines->rowCount(), 0);
    QVERIFY(!w.form.LabQ->isVisible());

    // From "not found" back to two bytes: the no-result label goes away.
    w.Type(QStringLiteral("zzz"));
    QVERIFY(w.form.LabQ->isVisible());
    QTest::keyClick(w.form.EdtFound, Qt::Key_Backspace);
    QVERIFY(!w.form.LabQ->isVisible());
    QCOMPARE(w.form.QuestionLines->rowCount(), 0);

    // A found search after a failed one hides the label again.
    w.Type(QStringLiteral("zzz"));
    w.Type(QStringLiteral("首都"));
    QVERIFY(!w.form.LabQ->isVisible());
    QCOMPARE(Lines(w.form.QuestionLines), QStringList{"0-中国的首都是哪里"});
}

// Lines are numbered from 0 in result order. "a题" matches only 中a题, because ab题, a_b题 and axb题 all
// hold "b题" instead. The answer list is numbered the same way.
void SearchPageTest::threeFoundAreNumberedZeroToTwo()
{
    ShownWindow w(kRows);
    w.Type(QStringLiteral("题目"));
    QCOMPARE(Lines(w.form.QuestionLines),
             (QStringList{"0-题目一", "1-题目二", "2-题目三", "3-题目四"}));
    w.Type(QStringLiteral("a题"));
    QCOMPARE(Lines(w.form.QuestionLines), QStringList{"0-中a题"});
    w.Type(QStringLiteral("b题"));
    QCOMPARE(Lines(w.form.QuestionLines), (QStringList{"0-ab题", "1-a_b题", "2-axb题"}));
    QCOMPARE(Lines(w.form.AnswerLines), (QStringList{"0-两个字母", "1-下划线", "2-任意"}));
    QCOMPARE(w.form.MemoQuestion->model()->rowCount(), 3);
    QCOMPARE(w.form.MemoAnswer->model()->index(2, 0).data().toString(), QStringLiteral("2-任意"));
}

// The keyword acts as a LIKE pattern over questions only. "1%率" matches 100%的命中率 by letting % span
// "00%的命中". "a_b" matches a_b题 and axb题 but not ab题, which has no character between a and b. The
// apostrophe matches itself.
void SearchPageTest::specialCharactersKeepTheirMeaning_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QStringList>("answers");
    QTest::newRow("only questions are searched") << "北京" << QStringList{};
    QTest::newRow("percent: any run") << "1%率" << QStringList{"0-是"};
    QTest::newRow("underscore: any one character") << "a_b" << QStringList{"0-下划线", "1-任意"};
    QTest::newRow("apostrophe: found as itself") << "it's" << QStringList{"0-yes"};
}

void SearchPageTest::specialCharactersKeepTheirMeaning()
{
    QFETCH(QString, keyword);
    QFETCH(QStringList, answers);
    ShownWindow w(kRows);
    w.Type(keyword);
    QCOMPARE(Lines(w.form.AnswerLines), answers);
    // The not-found label shows exactly when no answer lines are listed.
    QCOMPARE(w.form.LabQ->isVisible(), answers.isEmpty());
    QCOMPARE(w.recorder.shown(), QStringList{});
}

// Sixty rows make the lists scroll. Selecting a question by click, Down or End selects the answer
// on the same row, and focus stays on the question list throughout.
void SearchPageTest::selectingAQuestionSelectsItsAnswer()
{
    QList<QuestionRow> rows;
    for (int i = 0; i < 60; ++i)
        rows.append({QStringLiteral("第%1道题目").arg(i), QStringLiteral("答案%1").arg(i)});
    ShownWindow w(rows);
    w.Type(QStringLiteral("道题目"));
    QCOMPARE(w.form.QuestionLines->rowCount(), 60);
    QListView *questions = w.form.MemoQuestion;
    QListView *answers = w.form.MemoAnswer;

    const QRect third = questions->visualRect(questions->model()->index(2, 0));
    QTest::mouseClick(questions->viewport(), Qt::LeftButton, {}, third.center());
    QCOMPARE(answers->currentIndex().row(), 2);
    QCOMPARE(answers->selectionModel()->selectedRows().value(0).row(), 2);
    QCOMPARE(QApplication::focusWidget(), questions);

    QTest::keyClick(questions, Qt::Key_Down);
    QCOMPARE(questions->currentIndex().row(), 3);
    QCOMPARE(answers->selectionModel()->selectedRows().value(0).row(), 3);
    QCOMPARE(QApplication::focusWidget(), questions);

    // An answer picked by hand, then a click on the question already selected.
    QTest::mouseClick(answers->viewport(), Qt::LeftButton, {},
                      answers->visualRect(answers->model()->index(7, 0)).center());
    QCOMPARE(answers->currentIndex().row(), 7);
    // Answer 7 was picked by hand while question 3 stayed current. Clicking question 3 again must
    // pull the answer back to row 3.
    QTest::mouseClick(questions->viewport(), Qt::LeftButton, {},
                      questions->visualRect(questions->model()->index(3, 0)).center());
    QCOMPARE(answers->selectionModel()->selectedRows().value(0).row(), 3);
    QCOMPARE(QApplication::focusWidget(), questions);

    // Far down the list the answer is scrolled into view as well.
    QTest::keyClick(questions, Qt::Key_End);
    const QModelIndex last = answers->model()->index(59, 0);
    QCOMPARE(answers->selectionModel()->selectedRows().value(0), last);
    QVERIFY(answers->viewport()->rect().intersects(answers->visualRect(last)));
    QCOMPARE(QApplication::focusWidget(), questions);
}

void SearchPageTest::keywordBoxLeadsToTheResults()
{
    ShownWindow w(kRows);
    w.Type(QStringLiteral("题目"));
    QCOMPARE(w.form.QuestionLines->rowCount(), 4);
    QListView *questions = w.form.MemoQuestion;
    w.form.EdtFound->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), w.form.EdtFound);
    QTest::keyClick(w.form.EdtFound, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), questions);

    w.form.EdtFound->setFocus();
    QTest::keyClick(w.form.EdtFound, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), questions);
    QCOMPARE(questions->currentIndex().row(), 0);
    QCOMPARE(w.form.MemoAnswer->selectionModel()->selectedRows().value(0).row(), 0);
    QTest::keyClick(questions, Qt::Key_Down);
    QCOMPARE(questions->currentIndex().row(), 1);
    QCOMPARE(w.form.EdtFound->text(), QStringLiteral("题目")); // the keyword stays
}

// The extent is 0 before any search, and "哪", at 2 bytes, runs none. "是哪" matches the capital
// question and the long question. The extent is then the wider line measured in the list's font
// plus 20, so the scroll range is extent minus viewport width.
void SearchPageTest::extentIsWidestLinePlusTwentyAndOutlivesAnEmptySearch()
{
    ShownWindow w(kRows);
    QCOMPARE(w.form.QuestionExtent(), 0);
    w.Type(QStringLiteral("哪"));
    w.Type(QStringLiteral("是哪"));
    const QStringList lines = Lines(w.form.QuestionLines);
    QCOMPARE(lines.size(), 2);
    const QFontMetrics metrics(w.form.MemoQuestion->font());
    const int widest = qMax(metrics.horizontalAdvance(lines.at(0)), metrics.horizontalAdvance(lines.at(1)));
    QCOMPARE(w.form.QuestionExtent(), widest + 20);
    QVERIFY(widest + 20 > w.form.MemoQuestion->viewport()->width());
    QScrollBar *bar = w.form.MemoQuestion->horizontalScrollBar();
    QCOMPARE(bar->maximum(), widest + 20 - w.form.MemoQuestion->viewport()->width());
    QCOMPARE(w.form.MemoAnswer->horizontalScrollBar()->maximum(), 0);
    QTRY_VERIFY(bar->isVisible());

    w.Type(QStringLiteral("找不到的"));
    QVERIFY(w.form.LabQ->isVisible());
    // A search that finds nothing keeps the previous extent, and only the next search with results
    // resets it.
    QCOMPARE(w.form.QuestionExtent(), widest + 20);
    // The empty list keeps its range once its pending layout has run (and
    // does settle: no endless re-layout).
    QCoreApplication::processEvents();
    QCOMPARE(bar->maximum(), widest + 20 - w.form.MemoQuestion->viewport()->width());

    w.Type(QStringLiteral("题目一"));
    QCOMPARE(w.form.QuestionExtent(), metrics.horizontalAdvance(QStringLiteral("0-题目一")) + 20);
}

// The bank starts without a search index, and the show sequence builds it. The count shown at
// start is 14. A row appended afterwards does not change the count or the current lines, yet the
// next search finds it.
void SearchPageTest::countIsFixedAtStartUp()
{
    // A bank made before banks had a search index gets it at start-up.
    ShownWindow w(kRows, false);
    QCOMPARE(w.form.LabNum->text(), QStringLiteral("目前该题库中存有题目：14条"));
    QVERIFY(questionbank::HasSearchIndex(*w.form.ADOConnection1));

    w.Type(QStringLiteral("中国"));
    questionbank::RunAppendSequence(*w.form.ADOConnection1, QStringLiteral("新加的中国题"), QStringLiteral("新"));
    QCOMPARE(w.form.LabNum->text(), QStringLiteral("目前该题库中存有题目：14条"));
    QCOMPARE(w.form.QuestionLines->rowCount(), 2); // unchanged until the next search
    w.Type(QStringLiteral("国题"));
    QCOMPARE(Lines(w.form.QuestionLines), QStringList{"0-新加的中国题"});
    QCOMPARE(w.form.LabNum->text(), QStringLiteral("目前该题库中存有题目：14条"));
}

// On an empty bank the count reads 0. Every keyword over 2 bytes, "%%%" included, shows the
// not-found label and no lines, and raises no message.
void SearchPageTest::emptyBankShowsZeroAndFindsNothing()
{
    ShownWindow w({});
    QCOMPARE(w.form.LabNum->text(), QStringLiteral("目前该题库中存有题目：0条"));
    for (const QString &keyword : {QStringLiteral("abc"), QStringLiteral("中国"), QStringLiteral("中a"),
                                   QStringLiteral("%%%")}) {
        w.Type(keyword);
        QVERIFY2(w.form.LabQ->isVisible(), qPrintable(keyword));
        QCOMPARE(w.form.QuestionLines->rowCount(), 0);
    }
    QCOMPARE(w.recorder.shown(), QStringList{});
}

// No bank open: the preparation showed its one error box, the count step adds
// none and leaves "LabNum"; each search of more than two bytes shows the
// error box and leaves the lists empty.
void SearchPageTest::closedBankShowsTheErrorAndKeepsTheListsEmpty()
{
    platform::MessageRecorder recorder;
    QTemporaryDir noBank;
    TFormBaby form(noBank.path());
    // Cleared after the window is built, so the boxes counted next come only from FormShow.
    recorder.clear();
    platform::RunGuarded([&] { form.FormShow(&form); });
    QCOMPARE(recorder.errorBoxes().size(), 0);
    QCOMPARE(form.LabNum->text(), QStringLiteral("LabNum"));

    recorder.clear();
    // "中" is only 2 bytes, so no search runs and no box appears.
    searchtest::TypeReplacing(form.EdtFound, QStringLiteral("中"));
    QCOMPARE(recorder.shown(), QStringList{});
    searchtest::TypeReplacing(form.EdtFound, QStringLiteral("中国"));
    QCOMPARE(recorder.errorBoxes().size(), 1);
    QCOMPARE(form.QuestionLines->rowCount(), 0);
    QCOMPARE(form.AnswerLines->rowCount(), 0);
    QVERIFY(!form.LabQ->isVisible());
}

// The buttons show nothing until the dialogs are handed over. After that, the add dialog opens
// modal, and the strip dialog opens non-modal and stays visible on a second click.
void SearchPageTest::buttonsOpenTheDialogs()
{
    ShownWindow w(kRows);
    // Without dialogs the buttons do nothing.
    QTest::mouseClick(w.form.BtnAdd, Qt::LeftButton);
    QTest::mouseClick(w.form.suiButton2, Qt::LeftButton);
    QCOMPARE(w.recorder.shown(), QStringList{});

    TFormAdd formAdd(*w.form.ADOConnection1, &w.form);
    TFormBoli formBoli(*w.form.ADOConnection1, &w.form);
    w.form.SetDialogs(&formAdd, &formBoli);

    bool sawModal = false;
    // The zero-delay timer fires only once an event loop runs, which is inside the modal dialog's
    // loop. It records that the dialog is visible and modal, then hides it so the click returns.
    QTimer::singleShot(0, [&] {
        sawModal = formAdd.isVisible() && formAdd.isModal();
        formAdd.hide();
    });
    w.Type(QStringLiteral("中国"));
    QTest::mouseClick(w.form.BtnAdd, Qt::LeftButton);
    QTRY_VERIFY(sawModal);
    // The results of the earlier search survive opening the dialog.
    QCOMPARE(w.form.QuestionLines->rowCount(), 2);

    QTest::mouseClick(w.form.suiButton2, Qt::LeftButton);
    QVERIFY(formBoli.isVisible());
    QVERIFY(!formBoli.isModal());
    QTest::mouseClick(w.form.suiButton2, Qt::LeftButton);
    QVERIFY(formBoli.isVisible());
    formBoli.hide();
}

QTEST_MAIN(SearchPageTest)
#include "search_page_test.moc"
