// Bank care from the quick-lookup window: correcting and deleting a result
// by its context menu or its keys (the form and the box above the window,
// the list looked up again, Ctrl+Z putting a deleted row back, the main
// window's count following), and merging another bank or a question file
// through the menu's action or by dropping it (asked once, merged on a
// worker, a second merge adding nothing, bad files changing nothing).
#include "app/app_windows.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/messages.h"
#include "questionbank/dialogs/answer_export.h"
#include "questionbank/bank_care/bank_merge_action.h"
#include "questionbank/quick_lookup/lookup_result_model.h"
#include "questionbank/bank_care/result_editing.h"
#include "questionbank/bank_care/result_list_actions.h"
#include "questionbank/search/search_result_model.h"
#include "questionbank/store/question_file.h"
#include "questionbank/store/question_search.h"
#include "support/lookup_window_parts.h"
#include "support/test_bank.h"
#include "support/when_shown.h"
#include "support/type_text.h"

#include <QAction>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using app::AppWindows;
using app::CreateWindows;
using app::TFormBaby;
using questionbank::LookupResultModel;
using questionbank::LookupWindow;
using questionbank::TFormAdd;

using questionbank::QuestionRow;
using namespace lookupwindow;

namespace {

const QList<QuestionRow> kRows = {
    {"科举题一", "答一"}, {"科举题二", "答二"}, {"别的问题", "x"}, {"科举题三", "答三"}};

QString Count(int n)
{
    return QStringLiteral("目前该题库中存有题目：%1条").arg(n);
}

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Drags `urls` onto `target` and drops them; false when the drag is refused.
bool Drop(QWidget *target, const QList<QUrl> &urls)
{
    QMimeData mime;
    mime.setUrls(urls);
    mime.setText(urls.value(0).toString());
    const QPoint at(5, 5);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

// The program's windows on a bank of kRows, the main window counting, the
// quick-lookup window shown with the results for "科举题".
struct CareWindows {
    platform::MessageRecorder recorder;
    TestBank bank{kRows};
    QTemporaryDir dir;
    AppWindows windows;
    LookupWindow *lookup = nullptr;

    CareWindows()
    {
        windows.Settings = std::make_unique<QSettings>(dir.filePath("settings.ini"), QSettings::IniFormat);
        CreateWindows(windows, bank.Folder());
        windows.FormBaby->FormShow(windows.FormBaby.get());
        lookup = windows.FormLookup.get();
        lookup->ShowForTyping();
        LookUp(QStringLiteral("科举题"));
    }

    void LookUp(const QString &text)
    {
        TypeReplacing(SearchBox(lookup), text);
    }
    QString LabNum() const { return windows.FormBaby->LabNum->text(); }
    QStringList Questions() const
    {
        QStringList questions;
        for (const questionbank::LookupHit &hit : Results(lookup)->Hits())
            questions << hit.question;
        return questions;
    }
    int LineOf(const QString &question) const { return int(Questions().indexOf(question)); }
    int BankCount() { return questionbank::CountQuestions(windows.FormBaby->ADOTemp->GetConnection()); }

    // The texts of the context menu opened on line `line` (-1: below the
    // lines), and the menu itself.
    QMenu *OpenMenu(int line, QStringList *texts)
    {
        QListView *list = ResultList(lookup);
        const QPoint at = line >= 0 ? list->visualRect(Results(lookup)->index(line)).center()
                                    : QPoint(5, list->viewport()->height() - 2);
        emit list->customContextMenuRequested(at);
        auto *menu = list->findChild<QMenu *>(QStringLiteral("ResultLineMenu"));
        if (menu != nullptr) {
            for (QAction *action : menu->actions()) {
                if (!action->isSeparator())
                    *texts << action->text();
            }
        }
        return menu;
    }

    // Asks for `action` ("修改题目", "删除题目") on line `line`, through the
    // context menu or the key.
    void Request(int line, const QString &action, bool byKey)
    {
        QListView *list = ResultList(lookup);
        list->setCurrentIndex(Results(lookup)->index(line));
        if (byKey) {
            list->setFocus();
            QTest::keyClick(list, action == QStringLiteral("修改题目") ? Qt::Key_F2 : Qt::Key_Delete);
            return;
        }
        QStringList texts;
        QMenu *menu = OpenMenu(line, &texts);
        QVERIFY(menu != nullptr);
        QCOMPARE(texts, (QStringList{"修改题目", "删除题目", "撤销删除", "合并题库"}));
        menu->actions().at(texts.indexOf(action))->trigger();
        menu->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void Undo()
    {
        lookup->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(lookup));
        ResultList(lookup)->setFocus();
        QTest::keyClick(ResultList(lookup), Qt::Key_Z, Qt::ControlModifier);
    }
};

} // namespace

class LookupBankCareTest : public QObject {
    Q_OBJECT
private slots:
    void editFromTheResults_data();
    void editFromTheResults();
    void deleteAndUndo_data();
    void deleteAndUndo();
    void mergeIsInTheMenuWithoutASelection();
    void mergeTwiceThenNothingNew();
    void refusedAndBadFilesChangeNothing_data();
    void refusedAndBadFilesChangeNothing();
    void droppedFiles();
};

void LookupBankCareTest::editFromTheResults_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::newRow("menu") << false;
    QTest::newRow("F2") << true;
}

void LookupBankCareTest::editFromTheResults()
{
    QFETCH(bool, byKey);
    CareWindows w;
    QVERIFY(QTest::qWaitForWindowActive(w.lookup));
    TFormAdd *form = w.windows.FormAdd.get();
    const int line = w.LineOf(QStringLiteral("科举题二"));
    QVERIFY(line >= 0);
    bool saved = false;
    WhenShown(form, [&] {
        QCOMPARE(form->Caption(), QStringLiteral("修改题目"));
        QCOMPARE(form->MemoQ->Text(), QStringLiteral("科举题二"));
        QCOMPARE(form->EdtA->text(), QStringLiteral("答二"));
        // Above the window kept on top, not behind it.
        QCOMPARE(form->windowHandle()->transientParent(), w.lookup->windowHandle());
        form->MemoQ->setPlainText(QStringLiteral("改过的题二"));
        form->EdtA->setText(QStringLiteral("新答二"));
        form->suiButton2->click();
        saved = true;
    });
    w.Request(line, QStringLiteral("修改题目"), byKey);
    QTRY_VERIFY(saved);
    // Looked up again: the question no longer holds the text.
    QTRY_VERIFY(!w.Questions().contains(QStringLiteral("科举题二")));
    QCOMPARE(w.Questions().size(), 2);
    QVERIFY(ResultList(w.lookup)->currentIndex().isValid());
    w.LookUp(QStringLiteral("改过的题二"));
    QCOMPARE(ResultList(w.lookup)->currentIndex().data(LookupResultModel::AnswerRole).toString(),
             QStringLiteral("新答二"));
    QCOMPARE(w.LabNum(), Count(4));
    // The form is the main window's add dialog again.
    QCOMPARE(form->Owner(), w.windows.FormBaby.get());
    QVERIFY(w.recorder.shown().isEmpty());
}

void LookupBankCareTest::deleteAndUndo_data()
{
    editFromTheResults_data();
}

void LookupBankCareTest::deleteAndUndo()
{
    QFETCH(bool, byKey);
    CareWindows w;
    QVERIFY(QTest::qWaitForWindowActive(w.lookup));
    QString answer = QStringLiteral("取消");
    w.recorder.onQuestion = [&](const QString &, const QStringList &) { return answer; };
    const QStringList before = w.Questions();
    QCOMPARE(before.size(), 3);
    const int line = w.LineOf(QStringLiteral("科举题二"));
    // The main window's page lists the same questions.
    TFormBaby &page = *w.windows.FormBaby;
    page.EdtFound->setText(QStringLiteral("科举题"));
    const QStringList pageLines = {"0-科举题一", "1-科举题二", "2-科举题三"};
    QCOMPARE(page.QuestionLines->Lines(), pageLines);

    w.Request(line, QStringLiteral("删除题目"), byKey);
    QTRY_COMPARE(w.recorder.questions(), QStringList{"确定删除这道题吗？\n\n题目：科举题二\n答案：答二"});
    QCOMPARE(w.Questions(), before);
    QCOMPARE(w.BankCount(), 4);

    answer = QStringLiteral("确定");
    w.Request(line, QStringLiteral("删除题目"), byKey);
    QTRY_COMPARE(w.Questions().size(), 2);
    QVERIFY(!w.Questions().contains(QStringLiteral("科举题二")));
    QCOMPARE(ResultList(w.lookup)->currentIndex().row(), qMin(line, 1));
    QCOMPARE(w.LabNum(), Count(3));
    QCOMPARE(w.BankCount(), 3);
    QCOMPARE(page.QuestionLines->Lines(), (QStringList{"0-科举题一", "1-科举题三"}));
    QCOMPARE(page.AnswerLines->Lines(), (QStringList{"0-答一", "1-答三"}));

    w.Undo();
    QTRY_COMPARE(w.Questions(), before);
    QCOMPARE(w.LabNum(), Count(4));
    QCOMPARE(page.QuestionLines->Lines(), pageLines);
    w.Undo(); // nothing left to put back
    QCOMPARE(w.BankCount(), 4);
    QVERIFY(w.recorder.shown().isEmpty());
}

void LookupBankCareTest::mergeIsInTheMenuWithoutASelection()
{
    CareWindows w;
    w.LookUp(QStringLiteral("没有这样的题目啊"));
    QCOMPARE(Results(w.lookup)->rowCount(), 0);
    QStringList texts;
    QMenu *menu = w.OpenMenu(-1, &texts);
    QVERIFY(menu != nullptr);
    QCOMPARE(texts, (QStringList{"撤销删除", "合并题库"}));
    menu->close();
    // The window's own menu holds both as well.
    const QList<QAction *> own = MenuButton(w.lookup)->menu()->actions();
    QVERIFY(own.contains(Merge(w.lookup)->Action()));
    QVERIFY(own.contains(ResultEdit(w.lookup)->UndoAction()));
    QCOMPARE(MenuButton(w.lookup)->accessibleName(), QStringLiteral("菜单"));
}

// The marked export's file, in GB18030, merged twice: the second time every
// row is already there.
void LookupBankCareTest::mergeTwiceThenNothingNew()
{
    CareWindows w;
    const QString path = w.dir.filePath(questionbank::ExportFileName(QDateTime(QDate(2008, 5, 20), QTime(14, 35))));
    WriteFile(path, questionbank::ExportFileBytes({"科举题一+答一", "科举题四+答四€", "科举题四+答四€", "无加号的行"}));
    w.recorder.onQuestion = [&](const QString &text, const QStringList &buttons) {
        [&] {
            QVERIFY(text.contains(QStringLiteral("0805201435答案.txt")));
            QCOMPARE(buttons, (QStringList{"合并题库", "取消"}));
        }();
        return QStringLiteral("合并题库");
    };

    QVERIFY(Merge(w.lookup)->MergeFile(path));
    // Off the user-interface thread: the call has returned, the merge goes
    // on, and a second one waits for it.
    QVERIFY(Merge(w.lookup)->Running());
    QVERIFY(!Merge(w.lookup)->Action()->isEnabled());
    QVERIFY(StatusLine(w.lookup)->text().contains(QStringLiteral("正在合并“0805201435答案.txt”")));
    QVERIFY(!Merge(w.lookup)->MergeFile(path));
    QCOMPARE(w.recorder.shown(), QStringList{"正在合并题库，请等它完成后再合并下一个文件。"});
    QCOMPARE(w.recorder.questions().size(), 1); // asked once
    w.recorder.clear();
    // The line without "+" is counted as the bank tool counts it.
    QTRY_COMPARE(w.recorder.shown(),
                 QStringList{"合并完毕：新增1条，跳过2条（题库中已有或重复）。另有1行没有“+”，没有读入。"});
    QCOMPARE(w.LabNum(), Count(5));
    QVERIFY(w.Questions().contains(QStringLiteral("科举题四"))); // looked up again
    QVERIFY(Merge(w.lookup)->Action()->isEnabled());
    QVERIFY(!StatusLine(w.lookup)->text().contains(QStringLiteral("正在合并")));
    w.LookUp(QStringLiteral("科举题四"));
    QCOMPARE(ResultList(w.lookup)->currentIndex().data(LookupResultModel::AnswerRole).toString(),
             QStringLiteral("答四€"));

    w.recorder.clear();
    QVERIFY(Merge(w.lookup)->MergeFile(path));
    QTRY_COMPARE(w.recorder.messages(),
                 QStringList{"合并完毕：新增0条，跳过3条（题库中已有或重复）。另有1行没有“+”，没有读入。"});
    QCOMPARE(w.BankCount(), 5);
    QCOMPARE(w.LabNum(), Count(5));
    QVERIFY(w.recorder.errorBoxes().isEmpty());
}

void LookupBankCareTest::refusedAndBadFilesChangeNothing_data()
{
    QTest::addColumn<QString>("file"); // written by the test; "BANK" is the open bank itself
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("questions");
    QTest::addColumn<QString>("shown"); // the one box shown, by a part of its text
    QTest::newRow("cancelled") << "lines.txt" << QByteArray("新题+新答\n") << "取消" << 1 << QString();
    QTest::newRow("missing file") << "missing.txt" << QByteArray() << "合并题库" << 1
                                  << "没有合并任何题目：无法打开文件";
    QTest::newRow("neither UTF-8 nor GB18030") << "bad.txt" << QByteArray("新题+新答\n\x81\x20+x\n")
                                               << "合并题库" << 1 << "没有合并任何题目：文件";
    QTest::newRow("a bank that does not open")
        << "broken.db" << QByteArray("SQLite format 3\0", 16).append(QByteArray(4096, 'x')) << "合并题库" << 1
        << "没有合并任何题目";
    QTest::newRow("the open bank itself") << "BANK" << QByteArray() << "合并题库" << 0 << "就是正在使用的题库";
    // Sources that never end: refused before a byte is read, with no wait.
#ifdef Q_OS_UNIX
    QTest::newRow("a pipe") << "PIPE" << QByteArray() << "合并题库" << 1 << "不是普通文件";
    QTest::newRow("a device") << "/dev/zero" << QByteArray() << "合并题库" << 1 << "不是普通文件";
#endif
    QTest::newRow("a large file") << "LARGE" << QByteArray() << "合并题库" << 1 << "上限";
}

void LookupBankCareTest::refusedAndBadFilesChangeNothing()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, answer);
    QFETCH(int, questions);
    QFETCH(QString, shown);
    CareWindows w;
    w.recorder.onQuestion = [&](const QString &, const QStringList &) { return answer; };
    const QString path = file == QStringLiteral("BANK")   ? w.bank.Path()
                         : QDir::isAbsolutePath(file) ? file
                                                      : w.dir.filePath(file);
    if (!bytes.isEmpty())
        WriteFile(path, bytes);
#ifdef Q_OS_UNIX
    if (file == QStringLiteral("PIPE"))
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
#endif
    if (file == QStringLiteral("LARGE")) {
        // Sparse: large without taking the disk.
        QFile large(path);
        QVERIFY(large.open(QIODevice::WriteOnly));
        QVERIFY(large.resize(questionbank::kMaxQuestionFileBytes + 1));
    }

    const bool started = Merge(w.lookup)->MergeFile(path);
    QCOMPARE(w.recorder.questions().size(), questions);
    if (started)
        QTRY_VERIFY(!Merge(w.lookup)->Running());
    if (shown.isEmpty()) {
        QVERIFY(w.recorder.shown().isEmpty());
    } else {
        QTRY_COMPARE(w.recorder.shown().size(), 1);
        QVERIFY2(w.recorder.shown().first().contains(shown), qPrintable(w.recorder.shown().first()));
    }
    QCOMPARE(w.BankCount(), 4);
    QCOMPARE(w.LabNum(), Count(4));
}

void LookupBankCareTest::droppedFiles()
{
    CareWindows w;
    w.recorder.onQuestion = [](const QString &, const QStringList &) { return QStringLiteral("合并题库"); };
    const QString path = w.dir.filePath("lines.txt");
    WriteFile(path, "科举题五+答五\n");
    const TestBank other({{"科举题六", "答六"}, {"科举题一", "答一"}});

    // Onto the search box: merged, not typed in as text.
    const QString typed = SearchBox(w.lookup)->text();
    QVERIFY(Drop(SearchBox(w.lookup), {QUrl::fromLocalFile(path)}));
    QTRY_COMPARE(w.recorder.messages(), QStringList{"合并完毕：新增1条，跳过0条（题库中已有或重复）。"});
    QCOMPARE(SearchBox(w.lookup)->text(), typed);
    QCOMPARE(w.LabNum(), Count(5));

    // Another bank, onto the list; that bank keeps every byte.
    QFile otherFile(other.Path());
    QVERIFY(otherFile.open(QIODevice::ReadOnly));
    const QByteArray otherBytes = otherFile.readAll();
    otherFile.close();
    w.recorder.clear();
    QVERIFY(Drop(ResultList(w.lookup)->viewport(), {QUrl::fromLocalFile(other.Path())}));
    QTRY_COMPARE(w.recorder.messages(), QStringList{"合并完毕：新增1条，跳过1条（题库中已有或重复）。"});
    QCOMPARE(w.LabNum(), Count(6));
    QVERIFY(otherFile.open(QIODevice::ReadOnly));
    QCOMPARE(otherFile.readAll(), otherBytes);

    // Not a local file, or two at once: nothing merged.
    w.recorder.clear();
    QVERIFY(!Drop(w.lookup, {QUrl(QStringLiteral("https://example.org/faq.db"))}));
    QVERIFY(Drop(w.lookup, {QUrl::fromLocalFile(path), QUrl::fromLocalFile(other.Path())}));
    QTRY_COMPARE(w.recorder.messages(), QStringList{"一次只能合并一个文件，请只拖入一个文件。"});
    QVERIFY(w.recorder.questions().isEmpty());
    QCOMPARE(w.BankCount(), 6);
}

QTEST_MAIN(LookupBankCareTest)
#include "lookup_bank_care_test.moc"
