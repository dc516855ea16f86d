// The add-question dialog: the empty-box rule, the texts as stored, what each
// button leaves behind, and a refused save.
#include "platform/messages.h"
#include "questionbank/dialogs/Frmadd.h"
#include "questionbank/dialogs/Frmdao.h"
#include "support/test_bank.h"
#include "support/title_buttons.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <memory>

using questionbank::TFormAdd;
using questionbank::TFormDao;

using questionbank::QuestionRow;
using Rows = QList<QuestionRow>;

namespace {
const QString kBothRequired = QStringLiteral("题目和答案必须填写");
const QString kAlreadyHeld = QStringLiteral("题库中已有这道题（题目和答案都相同）。");
}

// Each test gets a new bank, parent window, add form, import dialog and message recorder from
// init, so no row, text or recorded message carries over from one test to the next.
class DialogAddTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void windowAndTabOrder();
    void saveRules_data();
    void saveRules();
    void typedLinesAreStoredWithCrLf();
    void saveAndNewTwiceAsksForTextsThenStoresDuplicate();
    void showingAgainEmptiesBoxesButNotWhileShown();
    void closeHidesWithoutSaving();
    void importButtonLeavesBoxesUntouched();
    void refusedSaveKeepsTextsAndRetryStoresOnce();
    void newSearchFindsSavedRow();
    void duplicateIsToldAndMayBeSkipped_data();
    void duplicateIsToldAndMayBeSkipped();
    void editCorrectsOneRowThenAddsAgain();
    void editRefusalsKeepTheRow_data();
    void editRefusalsKeepTheRow();
    void escapeClosesAskingOnceAboutChanges_data();
    void escapeClosesAskingOnceAboutChanges();
    void focusStartsWhereTheTypingIs_data();
    void focusStartsWhereTheTypingIs();

private:
    // Starts with the single row ("已有题目", "已有答案"); tests compare its rows before and after, and
    // later rows are expected after this one.
    std::unique_ptr<TestBank> bank;
    std::unique_ptr<QWidget> mainWindow;
    std::unique_ptr<TFormAdd> form;
    std::unique_ptr<TFormDao> dao;
    // Collects the messages, error boxes and questions the form would show, so tests check their
    // texts instead of clicking real boxes.
    std::unique_ptr<platform::MessageRecorder> recorder;
};

void DialogAddTest::init()
{
    bank = std::make_unique<TestBank>(Rows{{QStringLiteral("已有题目"), QStringLiteral("已有答案")}});
    mainWindow = std::make_unique<QWidget>();
    mainWindow->setGeometry(100, 80, 592, 537);
    form = std::make_unique<TFormAdd>(bank->Connection(), mainWindow.get());
    dao = std::make_unique<TFormDao>(bank->Connection());
    // The form gets this import dialog, which importButtonLeavesBoxesUntouched drives while the
    // form waits on it.
    form->SetImportDialog(dao.get());
    recorder = std::make_unique<platform::MessageRecorder>();
}

// Tear-down runs in the reverse order of init: the window given to the form's constructor outlives
// the form, and the bank whose connection the form and import dialog were given goes last.
void DialogAddTest::cleanup()
{
    recorder.reset();
    dao.reset();
    form.reset();
    mainWindow.reset();
    bank.reset();
}

void DialogAddTest::windowAndTabOrder()
{
    QVERIFY(!form->isVisible());
    QCOMPARE(form->Caption(), QStringLiteral("增加题库"));
    QCOMPARE(TitleButtons(form.get()), (QStringList{"MinimizeButton", "MaximizeButton", "CloseButton"}));
    // Sizes are checked before the first show, when no layout or centring has moved anything yet.
    QCOMPARE(form->size(), QSize(386, 206));
    QCOMPARE(form->minimumWidth(), 150);
    QCOMPARE(form->MemoQ->size(), QSize(241, 53));
    QCOMPARE(form->EdtA->width(), 241);
    QCOMPARE(form->MemoQ->accessibleName(), QStringLiteral("输入题目"));
    QCOMPARE(form->EdtA->accessibleName(), QStringLiteral("输入答案"));

    form->show();
    // Every control lies inside the client area.
    for (QWidget *w : form->Client()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        QVERIFY2(form->Client()->rect().contains(w->geometry()), qPrintable(w->objectName()));
    // With mainWindow at (100, 80) and 592×537, its centre is (395, 348); the shown form must be
    // centred on that same point.
    QCOMPARE(form->geometry().center(), mainWindow->geometry().center());
    // The expected tab order: the two text boxes, then the buttons; from index 2 on, the entries
    // are buttons, whose captions are checked against the labels below.
    const QList<QWidget *> order = {form->MemoQ, form->EdtA, form->suiButton4, form->suiButton1,
                                    form->suiButton2, form->suiButton3};
    QStringList captions;
    for (QWidget *w : order.mid(2))
        captions << static_cast<QPushButton *>(w)->text();
    QCOMPARE(captions, (QStringList{"批量导入", "保存并新建", "保存", "关闭"}));
    // Widgets that take no focus, such as labels, are skipped, so only focusable controls must
    // follow one another in this order.
    for (int i = 0; i + 1 < order.size(); ++i) {
        QWidget *next = order[i]->nextInFocusChain();
        while (next->focusPolicy() == Qt::NoFocus)
            next = next->nextInFocusChain();
        QCOMPARE(next, order[i + 1]);
    }
}

void DialogAddTest::saveRules_data()
{
    // The memo holds "\n" between lines while the stored text has "\r\n", so "第一行\n第二行" is
    // expected back as "第一行\r\n第二行".
    QTest::addColumn<QString>("question"); // as put in the memo, "\n" between lines
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("andNew"); // "保存并新建" rather than "保存"
    QTest::addColumn<Rows>("stored");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("visibleAfter");
    QTest::addColumn<QString>("questionAfter");
    QTest::addColumn<QString>("answerAfter");

    const Rows none;
    const QStringList noMessage;
    const QStringList required{kBothRequired};
    // A box counts as empty only with no characters at all: one message, nothing stored, and the
    // form stays open with both texts as they were.
    QTest::newRow("answer empty") << "题目" << "" << true << none << required << true << "题目" << "";
    QTest::newRow("question empty") << "" << "答案" << false << none << required << true << "" << "答案";
    QTest::newRow("both empty: one message") << "" << "" << false << none << required << true << "" << "";
    QTest::newRow("save and new clears both, stays")
        << "题目" << "答案" << true << Rows{{"题目", "答案"}} << noMessage << true << "" << "";
    QTest::newRow("save closes, boxes kept until next show")
        << "题目" << "答案" << false << Rows{{"题目", "答案"}} << noMessage << false << "题目" << "答案";
    // A lone line break is not empty, so it is stored as "\r\n".
    QTest::newRow("only a line break is a question")
        << "\n" << "x" << true << Rows{{"\r\n", "x"}} << noMessage << true << "" << "";
    QTest::newRow("two lines joined by CR LF")
        << "第一行\n第二行" << "答" << false << Rows{{"第一行\r\n第二行", "答"}} << noMessage << false
        << "第一行\n第二行" << "答";
    QTest::newRow("apostrophe, percent and plus as typed")
        << "it's 50%+1" << "a'b+%s%d" << true << Rows{{"it's 50%+1", "a'b+%s%d"}} << noMessage << true << "" << "";
    QTest::newRow("spaces only, nothing trimmed")
        << "  " << " " << true << Rows{{"  ", " "}} << noMessage << true << "" << "";
    // 40 000 copies plus "尾" make 40 001 characters, past 32 767, and the whole text must come
    // back unchanged.
    const QString longAnswer = QString(40000, QChar(0x7B54)) + QStringLiteral("尾");
    QTest::newRow("a pasted answer longer than 32 767 characters is kept whole")
        << "长答案" << longAnswer << false << Rows{{"长答案", longAnswer}} << noMessage << false << "长答案"
        << longAnswer;
    const QString withNul = QStringLiteral("前") + QChar(0) + QStringLiteral("后");
    QTest::newRow("a NUL character inside the texts is stored")
        << withNul << withNul << true << Rows{{withNul, withNul}} << noMessage << true << "" << "";
}

void DialogAddTest::saveRules()
{
    QFETCH(QString, question);
    QFETCH(QString, answer);
    QFETCH(bool, andNew);
    QFETCH(Rows, stored);
    QFETCH(QStringList, messages);
    QFETCH(bool, visibleAfter);
    QFETCH(QString, questionAfter);
    QFETCH(QString, answerAfter);

    // Expected rows are compared as before + stored, so the held row must stay first and
    // unchanged.
    const Rows before = bank->Rows();
    form->show();
    form->MemoQ->setPlainText(question);
    form->EdtA->setText(answer);
    (andNew ? form->suiButton1 : form->suiButton2)->click();

    QCOMPARE(recorder->shown(), messages);
    QCOMPARE(bank->Rows(), before + stored);
    QCOMPARE(form->isVisible(), visibleAfter);
    QCOMPARE(form->MemoQ->toPlainText(), questionAfter);
    QCOMPARE(form->EdtA->text(), answerAfter);
}

void DialogAddTest::typedLinesAreStoredWithCrLf()
{
    form->show();
    QTest::keyClicks(form->MemoQ, "line one");
    // A typed Return in the memo must reach the bank as CR LF, the same as a "\n" set by program.
    QTest::keyClick(form->MemoQ, Qt::Key_Return);
    QTest::keyClicks(form->MemoQ, "line two");
    QTest::keyClicks(form->EdtA, "an 'answer'");
    form->suiButton2->click();
    QCOMPARE(bank->Rows().last(), (QuestionRow{"line one\r\nline two", "an 'answer'"}));
}

void DialogAddTest::saveAndNewTwiceAsksForTextsThenStoresDuplicate()
{
    const int before = bank->Rows().size();
    form->show();
    form->MemoQ->setPlainText("Q");
    form->EdtA->setText("A");
    form->suiButton1->click();
    // The first click stored the pair and cleared both boxes, so this second click finds them
    // empty and only shows the required message.
    form->suiButton1->click();
    QCOMPARE(recorder->shown(), QStringList{kBothRequired});
    QCOMPARE(bank->Rows().size(), before + 1);

    form->MemoQ->setPlainText("Q");
    form->EdtA->setText("A");
    form->suiButton1->click();
    // Storing the same pair again is expected to add a second copy, as with the duplicate box's
    // default answer.
    QCOMPARE(bank->Rows().mid(before), (Rows{{"Q", "A"}, {"Q", "A"}}));
}

void DialogAddTest::showingAgainEmptiesBoxesButNotWhileShown()
{
    form->show();
    form->MemoQ->setPlainText("kept");
    form->EdtA->setText("kept too");
    // Showing a form that is already visible must not clear what the user has typed.
    form->show(); // already shown: nothing is reset
    QCOMPARE(form->MemoQ->toPlainText(), QStringLiteral("kept"));
    QCOMPARE(form->EdtA->text(), QStringLiteral("kept too"));

    form->suiButton2->click(); // saves and hides
    QVERIFY(!form->isVisible());
    form->show();
    QVERIFY(form->MemoQ->toPlainText().isEmpty());
    QVERIFY(form->EdtA->text().isEmpty());
}

void DialogAddTest::closeHidesWithoutSaving()
{
    const Rows before = bank->Rows();
    // The QPointer turns null if the form is deleted, so it proves closing only hid the form.
    QPointer<TFormAdd> alive(form.get());
    form->show();
    form->MemoQ->setPlainText("Q");
    form->EdtA->setText("A");
    form->suiButton3->click();
    QVERIFY(!form->isVisible());
    form->show();
    // The title bar's close button must behave like "关闭": it hides without saving and without any
    // message.
    QVERIFY(ClickTitleClose(form.get()));
    QVERIFY(!form->isVisible());
    QVERIFY(alive);
    QCOMPARE(bank->Rows(), before);
    QVERIFY(recorder->shown().isEmpty());
}

void DialogAddTest::importButtonLeavesBoxesUntouched()
{
    const Rows before = bank->Rows();
    form->show();
    form->MemoQ->setPlainText("问题\n第二行");
    form->EdtA->setText("答案");

    bool importShown = false;
    // A zero-delay timer fires inside the modal loop that the import click starts, so the import
    // dialog can be checked and closed while the click is still running.
    QTimer::singleShot(0, this, [&] {
        importShown = dao->isVisible() && dao->isModal();
        dao->Memo->setPlainText("x+y"); // typed but not imported
        dao->suiButton2->click();
    });
    form->suiButton4->click(); // modal: returns when the import dialog closes
    QTRY_VERIFY(importShown);
    QTRY_VERIFY(!dao->isVisible());

    QVERIFY(form->isVisible());
    QCOMPARE(form->MemoQ->toPlainText(), QStringLiteral("问题\n第二行"));
    QCOMPARE(form->EdtA->text(), QStringLiteral("答案"));
    QCOMPARE(bank->Rows(), before);
    QVERIFY(recorder->shown().isEmpty());
}

void DialogAddTest::refusedSaveKeepsTextsAndRetryStoresOnce()
{
    const Rows before = bank->Rows();
    // From here on the bank refuses inserts of this answer; the error box carries the rule's own
    // text inside the Chinese sentence.
    bank->RefuseInsertsOf(QStringLiteral("坏答案"));
    form->show();
    form->MemoQ->setPlainText("题目");
    form->EdtA->setText("坏答案");
    form->suiButton2->click();

    QCOMPARE(recorder->errorBoxes(),
             QStringList{QStringLiteral("题库文件里的规则不允许这一步（“refused: 坏答案”），这一步没有执行；请改一改再试。")});
    // A refusal is an error box, not an ordinary message, so messages() must stay empty.
    QVERIFY(recorder->messages().isEmpty());
    QVERIFY(form->isVisible());
    QCOMPARE(form->MemoQ->toPlainText(), QStringLiteral("题目"));
    QCOMPARE(form->EdtA->text(), QStringLiteral("坏答案"));
    QCOMPARE(bank->Rows(), before);

    bank->AcceptAllInserts();
    form->suiButton2->click();
    QVERIFY(!form->isVisible());
    // The retry adds exactly one row, so the refused attempt left nothing behind.
    QCOMPARE(bank->Rows(), (before + Rows{{"题目", "坏答案"}}));
}

// The search page's count is read once at start-up and the dialog tells no
// window about a save; a new search query finds the row at once.
void DialogAddTest::newSearchFindsSavedRow()
{
    QVERIFY(bank->Search(QStringLiteral("新题")).isEmpty());
    form->show();
    form->MemoQ->setPlainText("一道新题");
    form->EdtA->setText("新答案");
    form->suiButton1->click();
    // "新题" matches part of "一道新题"; the search runs against the bank at once, without any window
    // being told about the save.
    QCOMPARE(bank->Search(QStringLiteral("新题")), (Rows{{"一道新题", "新答案"}}));
}

void DialogAddTest::duplicateIsToldAndMayBeSkipped_data()
{
    QTest::addColumn<QString>("question");
    // An empty choice stands for the box's default button, which stores the duplicate anyway.
    QTest::addColumn<QString>("choice"); // empty: the box's default
    QTest::addColumn<bool>("andNew");
    QTest::addColumn<Rows>("stored");
    QTest::addColumn<bool>("visibleAfter");
    const QuestionRow held{QStringLiteral("已有题目"), QStringLiteral("已有答案")};
    QTest::newRow("default stores it again") << held.question << QString() << false << Rows{held} << false;
    QTest::newRow("skipped by 保存 closes") << held.question << "跳过重复" << false << Rows{} << false;
    QTest::newRow("skipped by 保存并新建 clears") << held.question << "跳过重复" << true << Rows{} << true;
    // Only an exact match of both question and answer is a duplicate; the same answer under
    // another question is stored without asking.
    QTest::newRow("same answer, other question: not asked")
        << QStringLiteral("已有题目？") << "跳过重复" << false << Rows{{QStringLiteral("已有题目？"), held.answer}} << false;
}

void DialogAddTest::duplicateIsToldAndMayBeSkipped()
{
    QFETCH(QString, question);
    QFETCH(QString, choice);
    QFETCH(bool, andNew);
    QFETCH(Rows, stored);
    QFETCH(bool, visibleAfter);
    // QuestionsChanged is expected once per stored row and never for a skipped duplicate.
    QSignalSpy changed(form.get(), &TFormAdd::QuestionsChanged);
    const Rows before = bank->Rows();
    recorder->onQuestion = [&](const QString &, const QStringList &buttons) {
        // QCOMPARE returns from the function it is written in when it fails; wrapping it in a void
        // lambda keeps that return out of this QString-returning handler.
        [&] { QCOMPARE(buttons, (QStringList{"仍然保存", "跳过重复"})); }();
        return choice;
    };
    form->show();
    form->MemoQ->setPlainText(question);
    form->EdtA->setText(QStringLiteral("已有答案"));
    (andNew ? form->suiButton1 : form->suiButton2)->click();

    // Every row uses the held answer, so whether the pair is a duplicate depends on the question
    // alone.
    const bool duplicate = question == before.first().question;
    QCOMPARE(recorder->questions(), duplicate ? QStringList{kAlreadyHeld} : QStringList{});
    QVERIFY(recorder->shown().isEmpty());
    QCOMPARE(bank->Rows(), before + stored);
    QCOMPARE(changed.size(), stored.size());
    QCOMPARE(form->isVisible(), visibleAfter);
    if (visibleAfter)
        QVERIFY(form->MemoQ->toPlainText().isEmpty());
}

void DialogAddTest::editCorrectsOneRowThenAddsAgain()
{
    // char(13, 10) writes a real CR LF into the stored question, so the edit dialog must show the
    // text as stored, line break included.
    bank->Execute(QStringLiteral("INSERT INTO t_faq(question, answer) VALUES('两行' || char(13, 10) || '的题', '旧答案')"));
    const Rows before = bank->Rows();
    QSignalSpy changed(form.get(), &TFormAdd::QuestionsChanged);
    bool checked = false;
    QTimer::singleShot(0, this, [&] {
        QVERIFY(form->isVisible() && form->isModal());
        QCOMPARE(form->Caption(), QStringLiteral("修改题目"));
        QCOMPARE(form->MemoQ->Text(), QStringLiteral("两行\r\n的题"));
        QCOMPARE(form->EdtA->text(), QStringLiteral("旧答案"));
        QVERIFY(!form->suiButton4->isVisible());
        QVERIFY(!form->suiButton1->isVisible());
        form->EdtA->setText(QStringLiteral("It's 100% 新答案"));
        form->suiButton2->click();
        checked = true;
    });
    // Shows the form modally as an edit of the row with id 2 and returns only once it has closed,
    // after the timer body has run.
    form->ShowModalToEdit(2, {QStringLiteral("两行\r\n的题"), QStringLiteral("旧答案")});
    QVERIFY(checked);
    QVERIFY(!form->isVisible());
    // The row is changed in place: the count stays the same, and apostrophe and percent are kept
    // as typed.
    QCOMPARE(bank->Rows(), (Rows{before.at(0), {QStringLiteral("两行\r\n的题"), QStringLiteral("It's 100% 新答案")}}));
    QCOMPARE(changed.size(), 1);
    // A correction of an existing row is never put through the duplicate question.
    QVERIFY(recorder->questions().isEmpty()); // a correction is not a new row

    // The next showing is the add dialog again.
    form->show();
    QCOMPARE(form->Caption(), QStringLiteral("增加题库"));
    QVERIFY(form->MemoQ->toPlainText().isEmpty());
    QVERIFY(form->suiButton4->isVisible());
    QVERIFY(form->suiButton1->isVisible());
}

void DialogAddTest::editRefusalsKeepTheRow_data()
{
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("shown");
    // An empty answer is refused with the same message that applies when adding.
    QTest::newRow("empty answer") << qint64(1) << QString() << kBothRequired;
    // No row has id 42, so the update finds nothing and the form says that the row changed
    // elsewhere.
    QTest::newRow("row deleted meanwhile")
        << qint64(42) << "新" << QStringLiteral("这道题已在别处修改或删除，这一步没有改动题库；列表已经按题库现在的内容刷新。");
}

void DialogAddTest::editRefusalsKeepTheRow()
{
    QFETCH(qint64, id);
    QFETCH(QString, answer);
    QFETCH(QString, shown);
    const Rows before = bank->Rows();
    bool stillShown = false;
    QTimer::singleShot(0, this, [&] {
        form->EdtA->setText(answer);
        form->suiButton2->click();
        // A refused save must leave the dialog open with the typed text; "关闭" then ends the modal
        // show.
        stillShown = form->isVisible();
        QCOMPARE(form->EdtA->text(), answer);
        form->suiButton3->click();
    });
    form->ShowModalToEdit(id, before.first());
    QVERIFY(stillShown);
    QCOMPARE(recorder->shown(), QStringList{shown});
    QCOMPARE(bank->Rows(), before);
}

void DialogAddTest::escapeClosesAskingOnceAboutChanges_data()
{
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QString>("typedAnswer"); // empty: nothing changed
    QTest::addColumn<QString>("choice");      // the answer to the question, if asked
    QTest::addColumn<bool>("closed");
    QTest::newRow("add, untouched") << false << QString() << QString() << true;
    // Typed text makes Escape ask once; "放弃修改" lets the form close, while "继续编辑" keeps it open.
    QTest::newRow("add, typed, dropped") << false << "新答案" << "放弃修改" << true;
    QTest::newRow("add, typed, kept") << false << "新答案" << "继续编辑" << false;
    QTest::newRow("edit, untouched") << true << QString() << QString() << true;
    QTest::newRow("edit, changed, dropped") << true << "新答案" << "放弃修改" << true;
    QTest::newRow("edit, changed, kept") << true << "新答案" << "继续编辑" << false;
}

void DialogAddTest::escapeClosesAskingOnceAboutChanges()
{
    QFETCH(bool, editing);
    QFETCH(QString, typedAnswer);
    QFETCH(QString, choice);
    QFETCH(bool, closed);
    const Rows before = bank->Rows();
    recorder->onQuestion = [&](const QString &, const QStringList &) { return choice; };
    bool stillShown = false;
    QTimer::singleShot(0, this, [&] {
        // Waits until the form is active so that the Escape key reaches it.
        QTRY_VERIFY(form->isActiveWindow());
        if (!typedAnswer.isEmpty())
            form->EdtA->setText(typedAnswer);
        QTest::keyClick(form->EdtA, Qt::Key_Escape);
        stillShown = form->isVisible();
        // Closing here ends the modal show even when Escape kept the form open, and the test still
        // expects exactly one question in total.
        form->close(); // ends the modal show either way
    });
    if (editing)
        form->ShowModalToEdit(1, before.at(0), mainWindow.get());
    else
        form->ShowModal();
    QCOMPARE(stillShown, !closed);
    QCOMPARE(recorder->questions().size(), typedAnswer.isEmpty() ? 0 : 1);
    if (!typedAnswer.isEmpty())
        QCOMPARE(recorder->questions().first(), QString("题目或答案已经改动，关闭并放弃这些改动吗？"));
    QCOMPARE(bank->Rows(), before); // Esc never saves
}

void DialogAddTest::focusStartsWhereTheTypingIs_data()
{
    // 0 is ShowModal, 1 is ShowModalToEdit and 2 is ShowModalToAdd with a question already given.
    QTest::addColumn<int>("how"); // 0 add, 1 edit, 2 add with a question given
    QTest::addColumn<QString>("focused");
    QTest::newRow("add: the question") << 0 << "MemoQ";
    QTest::newRow("edit: the answer") << 1 << "EdtA";
    QTest::newRow("a question given: the answer") << 2 << "EdtA";
}

void DialogAddTest::focusStartsWhereTheTypingIs()
{
    QFETCH(int, how);
    QFETCH(QString, focused);
    mainWindow->show();
    QString focus;
    QString question;
    QTimer::singleShot(0, this, [&] {
        QTRY_VERIFY(form->isActiveWindow());
        // The focused widget is read while the form is shown; with no focus at all, the empty name
        // fails the comparison.
        focus = QApplication::focusWidget() != nullptr ? QApplication::focusWidget()->objectName() : QString();
        question = form->MemoQ->Text();
        form->close();
    });
    if (how == 0)
        form->ShowModal();
    else if (how == 1)
        form->ShowModalToEdit(1, bank->Rows().at(0), mainWindow.get());
    else
        form->ShowModalToAdd(QStringLiteral("读到的题目？"), mainWindow.get());
    QCOMPARE(focus, focused);
    // The memo is empty for a plain add, holds the stored question when editing, and holds the
    // given text for ShowModalToAdd.
    QCOMPARE(question, how == 0 ? QString() : how == 1 ? bank->Rows().at(0).question : QString("读到的题目？"));
    // After closing, the form no longer has the window it was shown over as its owner.
    QCOMPARE(form->Owner(), nullptr); // only while shown over the window given
}

QTEST_MAIN(DialogAddTest)
#include "dialog_add_test.moc"
