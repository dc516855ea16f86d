// Correcting and deleting questions from the search page's lists: the
// context menu and the keys on either list, the two lists still paired line
// by line afterwards, Ctrl+Z putting a deleted question back, and the count
// following every change.
#include "app/Frmbaby.h"
#include "platform/db/connection.h"
#include "platform/messages.h"
#include "questionbank/dialogs/Frmadd.h"
#include "questionbank/dialogs/Frmboli.h"
#include "questionbank/dialogs/Frmdao.h"
#include "questionbank/search/search_result_model.h"
#include "support/test_bank.h"
#include "support/type_text.h"
#include "support/when_shown.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <memory>

using app::TFormBaby;
using questionbank::TFormAdd;
using questionbank::TFormBoli;
using questionbank::TFormDao;

using questionbank::QuestionRow;

namespace {

// Four rows. Three hold "科举题" and one holds only "科举", so a search for "科举题" lists three lines and
// "科举" lists all four. The undo test relies on this order to check that each row comes back in its
// old place.
const QList<QuestionRow> kRows = {
    {"科举题一", "答一"}, {"科举题二", "答二"}, {"科举外的问题", "x"}, {"科举题三", "答三"}};

// The text LabNum shows for a bank of n questions. The tests compare against it after each edit,
// delete and undo to check that the count follows the change.
QString Count(int n)
{
    return QStringLiteral("目前该题库中存有题目：%1条").arg(n);
}

// The main window on a bank of kRows, on the search page, with its dialogs.
struct EditWindow {
    platform::MessageRecorder recorder;
    TestBank bank{kRows};
    TFormBaby form{bank.Folder()};
    std::unique_ptr<TFormAdd> formAdd;
    std::unique_ptr<TFormDao> formDao;
    std::unique_ptr<TFormBoli> formBoli;

    EditWindow()
    {
        formAdd = std::make_unique<TFormAdd>(*form.ADOConnection1, &form);
        formDao = std::make_unique<TFormDao>(*form.ADOConnection1);
        formAdd->SetImportDialog(formDao.get());
        formBoli = std::make_unique<TFormBoli>(*form.ADOConnection1, &form);
        form.SetDialogs(formAdd.get(), formBoli.get());
        form.FormShow(&form);
        form.suiPageControl1->ShowPage(form.suiTabSheet4);
        form.show();
        form.activateWindow();
        // A failed QCOMPARE returns from the function it sits in. The lambda confines that return,
        // so the failure is recorded without cutting the constructor short.
        [&] { QCOMPARE(recorder.shown(), QStringList{}); }();
        TypeReplacing(form.EdtFound, QStringLiteral("科举题"));
    }

    // Looks the list up by object name, so the data rows can name "MemoQuestion" or "MemoAnswer".
    // It gives null when no child has that name.
    QListView *List(const QString &name) { return form.findChild<QListView *>(name); }

    void Select(int line)
    {
        form.MemoQuestion->setCurrentIndex(form.QuestionLines->index(line));
    }

    // Asks for `action` ("修改题目", "删除题目") on line `line` of `list`,
    // through its context menu or its key.
    void Request(QListView *list, int line, const QString &action, bool byKey)
    {
        // The current index is set before either path, so both the key and the menu act on this
        // line.
        list->setCurrentIndex(list->model()->index(line, 0));
        if (byKey) {
            list->setFocus();
            // F2 asks for an edit, and any other action is sent as Delete.
            QTest::keyClick(list, action == QStringLiteral("修改题目") ? Qt::Key_F2 : Qt::Key_Delete);
            return;
        }
        // The request signal is emitted at the centre of the line's rectangle instead of
        // simulating a right click. The menu is then found by its object name among the list's
        // children.
        emit list->customContextMenuRequested(list->visualRect(list->model()->index(line, 0)).center());
        auto *menu = list->findChild<QMenu *>(QStringLiteral("ResultLineMenu"));
        QVERIFY(menu != nullptr);
        QStringList texts;
        for (QAction *a : menu->actions())
            texts << a->text();
        // The menu holds four entries in this order, and the third is a separator with empty text.
        // indexOf on the action's text therefore picks the matching entry.
        QCOMPARE(texts, (QStringList{"修改题目", "删除题目", "", "撤销删除"}));
        menu->actions().at(texts.indexOf(action))->trigger();
        menu->close();
        // Flushes deferred deletions, so a menu scheduled for deletion is gone before the next
        // Request searches for "ResultLineMenu".
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void Undo()
    {
        // A closed context menu may leave the window inactive offscreen.
        form.activateWindow();
        // Ctrl+Z sent with QTest reaches the list only once the window is active again. Focus is
        // set after the wait for the same reason.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.MemoQuestion->setFocus();
        QTest::keyClick(form.MemoQuestion, Qt::Key_Z, Qt::ControlModifier);
    }
};

} // namespace

class SearchPageEditTest : public QObject {
    Q_OBJECT
private slots:
    void editKeepsListsPaired_data();
    void editKeepsListsPaired();
    void deleteAsksOnceAndUndoRestores_data();
    void deleteAsksOnceAndUndoRestores();
    void undoAfterAnotherSearchAndWithNothingDeleted();
    void keysOnNoLineDoNothing();
};

// Each list is exercised once through its context menu and once through its key. The delete test
// reuses these rows, and there byKey means the Delete key.
void SearchPageEditTest::editKeepsListsPaired_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<bool>("byKey");
    QTest::newRow("question list, menu") << "MemoQuestion" << false;
    QTest::newRow("answer list, menu") << "MemoAnswer" << false;
    QTest::newRow("question list, F2") << "MemoQuestion" << true;
    QTest::newRow("answer list, F2") << "MemoAnswer" << true;
}

void SearchPageEditTest::editKeepsListsPaired()
{
    QFETCH(QString, list);
    QFETCH(bool, byKey);
    EditWindow w;
    QVERIFY(QTest::qWaitForWindowActive(&w.form));
    bool saved = false;
    WhenShown(w.formAdd.get(), [&] {
        QCOMPARE(w.formAdd->Caption(), QStringLiteral("修改题目"));
        QCOMPARE(w.formAdd->MemoQ->Text(), QStringLiteral("科举题二"));
        QCOMPARE(w.formAdd->EdtA->text(), QStringLiteral("答二"));
        // The new question no longer holds the keyword: the lists close up.
        w.formAdd->MemoQ->setPlainText(QStringLiteral("改过的题二"));
        w.formAdd->EdtA->setText(QStringLiteral("新答二"));
        w.formAdd->suiButton2->click();
        saved = true;
    });
    w.Request(w.List(list), 1, QStringLiteral("修改题目"), byKey);
    // Waits until the handler has filled in the dialog and clicked save.
    QTRY_VERIFY(saved);
    QTRY_COMPARE(w.form.QuestionLines->Lines(), (QStringList{"0-科举题一", "1-科举题三"}));
    QCOMPARE(w.form.AnswerLines->Lines(), (QStringList{"0-答一", "1-答三"}));
    QCOMPARE(w.form.MemoQuestion->currentIndex().row(), 1);
    QCOMPARE(w.form.MemoAnswer->currentIndex().row(), 1);
    QCOMPARE(w.form.LabNum->text(), Count(4));
    // A search for the new text finds the edited row together with its new answer, which shows
    // that both fields were saved.
    TypeReplacing(w.form.EdtFound, QStringLiteral("改过的"));
    QCOMPARE(w.form.AnswerLines->Lines(), QStringList{"0-新答二"});
    QVERIFY(w.recorder.shown().isEmpty());
}

void SearchPageEditTest::deleteAsksOnceAndUndoRestores_data()
{
    editKeepsListsPaired_data();
}

// The first request is answered "取消", and the lists and count stay as they were. The second is
// answered "确定" and deletes the row. Two requests giving exactly two questions shows that each
// delete asks once.
void SearchPageEditTest::deleteAsksOnceAndUndoRestores()
{
    QFETCH(QString, list);
    QFETCH(bool, byKey);
    EditWindow w;
    QVERIFY(QTest::qWaitForWindowActive(&w.form));
    QString answer = QStringLiteral("取消");
    w.recorder.onQuestion = [&](const QString &, const QStringList &buttons) {
        // The inner lambda returns void, so QCOMPARE's early return compiles inside a handler that
        // must return a button text.
        [&] { QCOMPARE(buttons, (QStringList{"确定", "取消"})); }();
        return answer;
    };
    const QStringList questions = {"0-科举题一", "1-科举题二", "2-科举题三"};

    w.Request(w.List(list), 1, QStringLiteral("删除题目"), byKey);
    // The confirmation quotes both the question and the answer of the line being deleted.
    QTRY_COMPARE(w.recorder.questions(), QStringList{"确定删除这道题吗？\n\n题目：科举题二\n答案：答二"});
    QCOMPARE(w.form.QuestionLines->Lines(), questions);
    QCOMPARE(w.form.LabNum->text(), Count(4));

    answer = QStringLiteral("确定");
    w.Request(w.List(list), 1, QStringLiteral("删除题目"), byKey);
    QTRY_COMPARE(w.form.QuestionLines->Lines(), (QStringList{"0-科举题一", "1-科举题三"}));
    QCOMPARE(w.recorder.questions().size(), 2);
    QCOMPARE(w.form.AnswerLines->Lines(), (QStringList{"0-答一", "1-答三"}));
    QCOMPARE(w.form.MemoAnswer->currentIndex().row(), 1); // the row after the deleted one
    QCOMPARE(w.form.LabNum->text(), Count(3));

    w.Undo();
    QTRY_COMPARE(w.form.QuestionLines->Lines(), questions);
    QCOMPARE(w.form.AnswerLines->Lines(), (QStringList{"0-答一", "1-答二", "2-答三"}));
    QCOMPARE(w.form.LabNum->text(), Count(4));
    QVERIFY(w.recorder.shown().isEmpty());
}

void SearchPageEditTest::undoAfterAnotherSearchAndWithNothingDeleted()
{
    EditWindow w;
    QVERIFY(QTest::qWaitForWindowActive(&w.form));
    w.recorder.onQuestion = [](const QString &, const QStringList &) { return QStringLiteral("确定"); };
    w.Request(w.form.MemoQuestion, 0, QStringLiteral("删除题目"), true);
    w.Request(w.form.MemoQuestion, 0, QStringLiteral("删除题目"), true);
    QCOMPARE(w.form.QuestionLines->Lines(), QStringList{"0-科举题三"});
    QCOMPARE(w.form.LabNum->text(), Count(2));

    TypeReplacing(w.form.EdtFound, QStringLiteral("科举"));
    // "科举" also matches 科举外的问题, so this list differs from the one the deletes were made on.
    QCOMPARE(w.form.QuestionLines->Lines(), (QStringList{"0-科举外的问题", "1-科举题三"}));
    // Latest first, each back in its old place.
    w.Undo();
    QTRY_COMPARE(w.form.QuestionLines->Lines(), (QStringList{"0-科举题二", "1-科举外的问题", "2-科举题三"}));
    w.Undo();
    QTRY_COMPARE(w.form.QuestionLines->Lines(),
                 (QStringList{"0-科举题一", "1-科举题二", "2-科举外的问题", "3-科举题三"}));
    QCOMPARE(w.form.LabNum->text(), Count(4));
    w.Undo(); // nothing left to put back
    QCOMPARE(w.form.QuestionLines->rowCount(), 4);
    QCOMPARE(w.form.LabNum->text(), Count(4));
    QVERIFY(w.recorder.shown().isEmpty());
}

// With no result lines, Delete asks nothing and F2 opens no dialog. The count stays at 4.
void SearchPageEditTest::keysOnNoLineDoNothing()
{
    EditWindow w;
    QVERIFY(QTest::qWaitForWindowActive(&w.form));
    TypeReplacing(w.form.EdtFound, QStringLiteral("没有这样的题"));
    w.form.MemoQuestion->setFocus();
    QTest::keyClick(w.form.MemoQuestion, Qt::Key_Delete);
    QTest::keyClick(w.form.MemoQuestion, Qt::Key_F2);
    QVERIFY(w.recorder.questions().isEmpty());
    QVERIFY(!w.formAdd->isVisible());
    QCOMPARE(w.form.LabNum->text(), Count(4));
}

QTEST_MAIN(SearchPageEditTest)
#include "search_page_edit_test.moc"
