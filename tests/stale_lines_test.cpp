// Lists that could go out of date: the search page's and the quick-lookup
// window's lists both follow every change of the bank made anywhere in the
// program, a new question never takes the number of a deleted one, and a
// line whose row was changed or deleted behind the lists' back (another
// program) is neither corrected nor deleted: the player is told, the bank
// keeps what it holds, the list catches up.
#include "app/app_windows.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/messages.h"
#include "questionbank/bank_care/result_editing.h"
#include "questionbank/quick_lookup/lookup_result_model.h"
#include "questionbank/search/search_result_model.h"
#include "questionbank/store/bank_file.h"
#include "questionbank/store/question_search.h"
#include "support/test_bank.h"
#include "support/type_text.h"
#include "support/when_shown.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using app::AppWindows;
using app::CreateWindows;
using questionbank::LookupResultModel;
using questionbank::QuestionRow;
using questionbank::SearchResultModel;
using questionbank::TFormAdd;
using questionbank::TFormDao;
using Rows = QList<QuestionRow>;

namespace {

// 科举题三 is the last row: the engine alone would give its number to the
// next new row.
const Rows kRows = {{"科举题一", "答一"}, {"科举题二", "答二"}, {"别的问题", "x"}, {"科举题三", "答三"}};

const QString kStale = QStringLiteral("这道题已在别处修改或删除，这一步没有改动题库；列表已经按题库现在的内容刷新。");

// The program's windows on a bank of kRows; the search page and the
// quick-lookup window both list "科举题".
struct ListingWindows {
    platform::MessageRecorder recorder;
    TestBank bank{kRows};
    QTemporaryDir dir;
    AppWindows windows;

    ListingWindows()
    {
        windows.Settings = std::make_unique<QSettings>(dir.filePath("settings.ini"), QSettings::IniFormat);
        CreateWindows(windows, bank.Folder());
        windows.FormBaby->FormShow(windows.FormBaby.get());
        windows.FormLookup->ShowForTyping();
        Control<QLineEdit>(windows.FormLookup.get(), "SearchBox")->selectAll();
        CommitText(Control<QLineEdit>(windows.FormLookup.get(), "SearchBox"), QStringLiteral("科举题"));
        TypeReplacing(Control<QLineEdit>(windows.FormBaby.get(), "EdtFound"), QStringLiteral("科举题"));
        recorder.onQuestion = [](const QString &, const QStringList &) { return QStringLiteral("确定"); };
    }

    template <typename T>
    static T *Control(QObject *window, const char *name)
    {
        T *control = window->findChild<T *>(QString::fromLatin1(name));
        if (control == nullptr)
            qFatal("no control %s", name);
        return control;
    }

    platform::db::Connection &Connection() { return *windows.FormBaby->ADOConnection1; }
    // What another program does to the bank: plain SQL, no window told.
    void Behind(const QString &sql) { platform::db::ExecuteScript(Connection().Handle(), sql.toUtf8().constData()); }

    QStringList PageLines() { return Control<SearchResultModel>(windows.FormBaby.get(), "QuestionLines")->Lines(); }
    QStringList PageAnswers() { return Control<SearchResultModel>(windows.FormBaby.get(), "AnswerLines")->Lines(); }
    QString CountLine() { return Control<QLabel>(windows.FormBaby.get(), "LabNum")->text(); }
    QStringList LookupLines(int role = LookupResultModel::QuestionRole)
    {
        const QAbstractItemModel *model = Control<QListView>(windows.FormLookup.get(), "ResultList")->model();
        QStringList lines;
        for (int row = 0; row < model->rowCount(); ++row)
            lines << model->index(row, 0).data(role).toString();
        return lines;
    }
    // The line of `question` in the window named ("search page" or "速查").
    int LineOf(const QString &window, const QString &question)
    {
        if (window == QStringLiteral("速查"))
            return int(LookupLines().indexOf(question));
        const QStringList lines = PageLines();
        for (int line = 0; line < lines.size(); ++line) {
            if (lines.at(line).section(QLatin1Char('-'), 1) == question)
                return line;
        }
        return -1;
    }
    questionbank::ResultEditing *Editing(const QString &window)
    {
        QObject *owner = window == QStringLiteral("速查") ? static_cast<QObject *>(windows.FormLookup.get())
                                                          : windows.FormBaby.get();
        auto *editing = owner->findChild<questionbank::ResultEditing *>();
        if (editing == nullptr)
            qFatal("no result editing");
        return editing;
    }
    qint64 IdOf(const QString &question)
    {
        const questionbank::QuestionRows found = questionbank::FindQuestions(Connection(), question);
        const qsizetype at = found.questions.indexOf(question);
        return at < 0 ? -1 : found.ids.at(at);
    }

    // "修改题目" on `line`: the form opens with the line's texts, gets
    // `corrected` and is saved; returns whether the form closed.
    bool Correct(const QString &window, int line, const QuestionRow &corrected)
    {
        TFormAdd *form = windows.FormAdd.get();
        bool closed = false;
        WhenShown(form, [&] {
            Control<QPlainTextEdit>(form, "MemoQ")->setPlainText(corrected.question);
            Control<QLineEdit>(form, "EdtA")->setText(corrected.answer);
            Control<QPushButton>(form, "suiButton2")->click(); // 保存
            closed = !form->isVisible();
            if (!closed)
                Control<QPushButton>(form, "suiButton3")->click(); // 关闭 (the boxes' texts are the player's to drop)
        });
        Editing(window)->EditLine(line);
        return closed;
    }
    // "增加题库": stores `row` through the add form.
    void Add(const QuestionRow &row)
    {
        TFormAdd *form = windows.FormAdd.get();
        WhenShown(form, [&] {
            Control<QPlainTextEdit>(form, "MemoQ")->setPlainText(row.question);
            Control<QLineEdit>(form, "EdtA")->setText(row.answer);
            Control<QPushButton>(form, "suiButton2")->click();
        });
        form->ShowModal();
    }
    // "批量导入": stores `lines` through the import dialog.
    void Import(const QString &lines)
    {
        TFormDao *form = windows.FormDao.get();
        WhenShown(form, [&] {
            Control<QPlainTextEdit>(form, "Memo")->setPlainText(lines);
            Control<QPushButton>(form, "suiButton1")->click(); // 开始导入
        });
        form->ShowModal();
    }
};

QString Count(int n)
{
    return QStringLiteral("目前该题库中存有题目：%1条").arg(n);
}

} // namespace

class StaleLinesTest : public QObject {
    Q_OBJECT
private slots:
    void theIssuesScenario();
    void everyChangeReachesBothLists_data();
    void everyChangeReachesBothLists();
    void staleLineChangesNothing_data();
    void staleLineChangesNothing();
};

// 速查 lists a question, the search page deletes it, an add stores a new
// one: 速查's list has followed, the new question has a number of its own,
// and deleting it from 速查 deletes it and nothing else.
void StaleLinesTest::theIssuesScenario()
{
    ListingWindows w;
    QCOMPARE(w.LookupLines(), (QStringList{"科举题一", "科举题二", "科举题三"}));
    const qint64 deletedId = w.IdOf(QStringLiteral("科举题三"));

    w.Editing(QStringLiteral("search page"))->DeleteLine(w.LineOf(QStringLiteral("search page"), QStringLiteral("科举题三")));
    // The question names the row it deletes.
    QCOMPARE(w.recorder.questions(), QStringList{"确定删除这道题吗？\n\n题目：科举题三\n答案：答三"});
    QCOMPARE(w.LookupLines(), (QStringList{"科举题一", "科举题二"}));
    QCOMPARE(w.PageLines(), (QStringList{"0-科举题一", "1-科举题二"}));

    w.Add({QStringLiteral("科举题四"), QStringLiteral("答四")});
    QVERIFY(w.IdOf(QStringLiteral("科举题四")) > deletedId);
    QCOMPARE(w.LookupLines().size(), 3);
    QVERIFY(w.LookupLines().contains(QStringLiteral("科举题四")));
    QCOMPARE(w.PageLines(), (QStringList{"0-科举题一", "1-科举题二", "2-科举题四"}));
    QCOMPARE(w.CountLine(), Count(4));

    w.recorder.clear();
    w.Editing(QStringLiteral("速查"))->DeleteLine(w.LineOf(QStringLiteral("速查"), QStringLiteral("科举题四")));
    QCOMPARE(w.recorder.questions(), QStringList{"确定删除这道题吗？\n\n题目：科举题四\n答案：答四"});
    QCOMPARE(questionbank::ReadAllRows(w.Connection()), (Rows{kRows.at(0), kRows.at(1), kRows.at(2)}));
    QCOMPARE(w.PageLines(), (QStringList{"0-科举题一", "1-科举题二"}));

    // The search page's undo brings 科举题三 back under its own number.
    QVERIFY(w.Editing(QStringLiteral("search page"))->CanUndo());
    w.Editing(QStringLiteral("search page"))->UndoDelete();
    QCOMPARE(w.IdOf(QStringLiteral("科举题三")), deletedId);
    QCOMPARE(w.LookupLines(), (QStringList{"科举题一", "科举题二", "科举题三"}));
    QCOMPARE(w.CountLine(), Count(4));
    QCOMPARE(w.recorder.shown(), QStringList{});
}

void StaleLinesTest::everyChangeReachesBothLists_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("page");   // the search page's lines afterwards
    QTest::addColumn<QStringList>("lookup"); // 速查's questions afterwards, in any order
    QTest::newRow("search page deletes") << "search page deletes"
                                         << QStringList{"0-科举题一", "1-科举题三"}
                                         << QStringList{"科举题一", "科举题三"};
    QTest::newRow("速查 deletes") << "速查 deletes" << QStringList{"0-科举题一", "1-科举题三"}
                                << QStringList{"科举题一", "科举题三"};
    QTest::newRow("search page corrects") << "search page corrects"
                                          << QStringList{"0-科举题一", "1-科举题二（改）", "2-科举题三"}
                                          << QStringList{"科举题一", "科举题二（改）", "科举题三"};
    QTest::newRow("速查 corrects") << "速查 corrects"
                                 << QStringList{"0-科举题一", "1-科举题二（改）", "2-科举题三"}
                                 << QStringList{"科举题一", "科举题二（改）", "科举题三"};
    QTest::newRow("add form") << "add form" << QStringList{"0-科举题一", "1-科举题二", "2-科举题三", "3-科举题四"}
                              << QStringList{"科举题一", "科举题二", "科举题三", "科举题四"};
    QTest::newRow("batch import") << "batch import"
                                  << QStringList{"0-科举题一", "1-科举题二", "2-科举题三", "3-科举题四", "4-科举题五"}
                                  << QStringList{"科举题一", "科举题二", "科举题三", "科举题四", "科举题五"};
}

void StaleLinesTest::everyChangeReachesBothLists()
{
    QFETCH(QString, change);
    QFETCH(QStringList, page);
    QFETCH(QStringList, lookup);
    ListingWindows w;
    const QString window = change.section(QLatin1Char(' '), 0, -2);
    if (change.endsWith(QLatin1String("deletes"))) {
        w.Editing(window)->DeleteLine(w.LineOf(window, QStringLiteral("科举题二")));
    } else if (change.endsWith(QLatin1String("corrects"))) {
        QVERIFY(w.Correct(window, w.LineOf(window, QStringLiteral("科举题二")),
                          {QStringLiteral("科举题二（改）"), QStringLiteral("答二")}));
    } else if (change == QLatin1String("add form")) {
        w.Add({QStringLiteral("科举题四"), QStringLiteral("答四")});
    } else {
        w.Import(QStringLiteral("科举题四+答四\n科举题五+答五"));
    }
    QTRY_COMPARE(w.PageLines(), page);
    QStringList listed = w.LookupLines();
    listed.sort();
    lookup.sort();
    QCOMPARE(listed, lookup);
    // Only questions holding "科举题" changed: three before.
    QCOMPARE(w.CountLine(), Count(int(kRows.size()) + int(lookup.size()) - 3));
    QVERIFY(w.recorder.errorBoxes().isEmpty());
}

// Another program changes 科举题三 behind the lists' back: "删除题目" or
// "修改题目" + "保存" on its stale line in either window changes nothing,
// says so, and the lists show the bank as it is now.
void StaleLinesTest::staleLineChangesNothing_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("elsewhere"); // plain SQL; %1 the row's number
    QTest::addColumn<QStringList>("lookupAfter");
    const QString deletedAndTaken = QStringLiteral(
        "DELETE FROM t_faq WHERE rowid = %1; INSERT INTO t_faq(rowid, question, answer) VALUES(%1, '新的问题', '新答');");
    const QString corrected = QStringLiteral("UPDATE t_faq SET answer = '别处改的答' WHERE rowid = %1;");
    for (const char *window : {"search page", "速查"}) {
        for (const char *action : {"删除题目", "修改题目"}) {
            QTest::addRow("%s, %s, deleted and its number taken", window, action)
                << QString::fromUtf8(window) << deletedAndTaken << QStringList{"科举题一", "科举题二"};
            QTest::addRow("%s, %s, answer corrected", window, action)
                << QString::fromUtf8(window) << corrected << QStringList{"科举题一", "科举题二", "科举题三"};
        }
    }
}

void StaleLinesTest::staleLineChangesNothing()
{
    QFETCH(QString, window);
    QFETCH(QString, elsewhere);
    QFETCH(QStringList, lookupAfter);
    const bool deleting = QString::fromUtf8(QTest::currentDataTag()).contains(QStringLiteral("删除题目"));
    ListingWindows w;
    const int line = w.LineOf(window, QStringLiteral("科举题三"));
    QVERIFY(line >= 0);
    w.Behind(elsewhere.arg(w.IdOf(QStringLiteral("科举题三"))));
    const Rows now = questionbank::ReadAllRows(w.Connection());
    // The lists still show what they showed.
    QCOMPARE(w.LookupLines(), (QStringList{"科举题一", "科举题二", "科举题三"}));
    QCOMPARE(w.PageLines(), (QStringList{"0-科举题一", "1-科举题二", "2-科举题三"}));

    if (deleting)
        w.Editing(window)->DeleteLine(line);
    else // the form stays open with the player's texts
        QVERIFY(!w.Correct(window, line, {QStringLiteral("改过的题"), QStringLiteral("改过的答")}));
    QCOMPARE(w.recorder.messages(), QStringList{kStale});
    QCOMPARE(questionbank::ReadAllRows(w.Connection()), now);
    QCOMPARE(w.LookupLines(), lookupAfter);
    QCOMPARE(w.PageLines().size(), lookupAfter.size());
    QCOMPARE(w.CountLine(), Count(int(now.size())));
    if (lookupAfter.size() == 3)
        QCOMPARE(w.PageAnswers().last(), QStringLiteral("2-别处改的答"));
    QVERIFY(w.recorder.errorBoxes().isEmpty());
}

QTEST_MAIN(StaleLinesTest)
#include "stale_lines_test.moc"
