// The batch import dialog: the line table, the empty box, all-or-nothing
// storing with a retry that stores each line once, and files dropped on the box.
#include "platform/gbk_text.h"
#include "platform/messages.h"
#include "questionbank/dialogs/Frmdao.h"
#include "questionbank/dialogs/answer_export.h"
#include "questionbank/store/question_lines.h"
#include "support/dialog_bank.h"
#include "support/text_samples.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using questionbank::QuestionRow;
using Rows = QList<QuestionRow>;

namespace {
// The message after a successful import.
const QString kDone = QStringLiteral("全部导入完毕。");
// The message when the box holds nothing to import.
const QString kNothing = QStringLiteral("无可用数据导入");
// A row present before each test, so stored rows are checked as appended after it.
const Rows kExisting = {{QStringLiteral("已有题目"), QStringLiteral("已有答案")}};

// Drags `path` over `box` and drops it, as a file manager does; returns
// whether the box accepted the drag.
bool DropFile(QPlainTextEdit *box, const QString &path)
{
    QMimeData mime;
    // Carries a single local-file URL, as a file manager's drag does.
    mime.setUrls({QUrl::fromLocalFile(path)});
    // Events go to the viewport, where a QPlainTextEdit receives drag and drop.
    QWidget *target = box->viewport();
    const QPoint at(10, 10);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    // A rejected enter ends the drag there, as in a real drag, so no move or drop is sent.
    if (!enter.isAccepted())
        return false;
    // A move comes before the drop, matching the order a real drag produces.
    QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    return true;
}
} // namespace

// Every slot runs on a fresh bank that holds kExisting, a fresh form and a fresh recorder.
class DialogImportTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void windowAndBox();
    void importsEveryLine_data();
    void importsEveryLine();
    void emptyBoxImportsNothing();
    void refusedLineStoresNoneAndRetryStoresEachOnce_data();
    void refusedLineStoresNoneAndRetryStoresEachOnce();
    void closeImportsNothing();
    void showingAgainEmptiesBox();
    void droppedFileLoadsItsText_data();
    void droppedFileLoadsItsText();
    void unreadableDroppedFileShowsError_data();
    void unreadableDroppedFileShowsError();
    void exportedFileImportsBackToTheSameRows();
    void newSearchFindsImportedRows();
    void linesWithoutPlusAreShownFirst_data();
    void linesWithoutPlusAreShownFirst();
    void duplicatesAreToldAndMayBeSkipped_data();
    void duplicatesAreToldAndMayBeSkipped();

private:
    std::unique_ptr<DialogTestBank> bank;
    std::unique_ptr<TFormDao> form;
    std::unique_ptr<platform::MessageRecorder> recorder;
};

void DialogImportTest::init()
{
    bank = std::make_unique<DialogTestBank>(kExisting);
    form = std::make_unique<TFormDao>(bank->connection());
    recorder = std::make_unique<platform::MessageRecorder>();
}

void DialogImportTest::cleanup()
{
    // The recorder goes first and the bank last, because the form uses the bank's connection.
    recorder.reset();
    form.reset();
    bank.reset();
}

void DialogImportTest::windowAndBox()
{
    QVERIFY(!form->isVisible());
    QCOMPARE(form->Caption(), QStringLiteral("批量导入"));
    QCOMPARE(TitleButtons(form.get()), (QStringList{"MinimizeButton", "MaximizeButton", "CloseButton"}));
    QCOMPARE(form->size(), QSize(559, 411));
    QCOMPARE(form->minimumWidth(), 150);
    QCOMPARE(form->Memo->size(), QSize(503, 269));
    // No wrapping and no vertical bar keep one line of text per question line; a horizontal bar
    // may appear.
    QCOMPARE(form->Memo->lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(form->Memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(form->Memo->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff);
    QCOMPARE(form->Label1->text(),
             QStringLiteral("注：格式为：题目+ 答案，题目和答案必须在同一行，题目和答案用 \" + \" 隔开"));
    QCOMPARE(form->suiButton1->text(), QStringLiteral("开始导入"));
    QCOMPARE(form->suiButton2->text(), QStringLiteral("关闭"));
    QVERIFY(form->suiButton1->x() < form->suiButton2->x());

    form->show();
    // frameGeometry includes the title bar, so the whole window is centred on the primary screen's
    // free area.
    QCOMPARE(form->frameGeometry().center(), QGuiApplication::primaryScreen()->availableGeometry().center());
    for (QWidget *w : form->Client()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        QVERIFY2(form->Client()->rect().contains(w->geometry()), qPrintable(w->objectName()));
    // From top to bottom: box, then label, then buttons, with no overlap.
    QVERIFY(form->Memo->geometry().bottom() < form->Label1->geometry().top());
    QVERIFY(form->Label1->geometry().bottom() < form->suiButton1->geometry().top());
}

void DialogImportTest::importsEveryLine_data()
{
    QTest::addColumn<QString>("text"); // as the box holds it, "\n" between lines
    QTest::addColumn<Rows>("stored");
    QTest::newRow("three lines in box order")
        << "a+1\nb+2\nc+3" << Rows{{"a", "1"}, {"b", "2"}, {"c", "3"}};
    // The split is at the "+" alone, so "Q " and " A" keep their spaces.
    QTest::newRow("Q + A keeps both spaces") << "Q + A" << Rows{{"Q ", " A"}};
    QTest::newRow("Q+A+B splits at first plus") << "Q+A+B" << Rows{{"Q", "A+B"}};
    QTest::newRow("+A empty question") << "+A" << Rows{{"", "A"}};
    QTest::newRow("Q+ empty answer") << "Q+" << Rows{{"Q", ""}};
    // A line without a plus becomes an answer with an empty question.
    QTest::newRow("no plus: all answer") << "QA" << Rows{{"", "QA"}};
    QTest::newRow("empty line in the middle is a row")
        << "a+1\n\nb+2" << Rows{{"a", "1"}, {"", ""}, {"b", "2"}};
    // A final line break adds no row, and a lone break still gives one empty row.
    QTest::newRow("trailing break adds no row") << "a+1\nb+2\n" << Rows{{"a", "1"}, {"b", "2"}};
    QTest::newRow("a lone line break is one empty row") << "\n" << Rows{{"", ""}};
    QTest::newRow("percent and apostrophe stored as typed")
        << "100%+it's %s" << Rows{{"100%", "it's %s"}};
    QTest::newRow("quotes, backslash, tab and a character outside the BMP")
        << QStringLiteral("a\\b \"c\"+😀\td") << Rows{{QStringLiteral("a\\b \"c\""), QStringLiteral("😀\td")}};
    QTest::newRow("Chinese and full-width plus")
        << QStringLiteral("#问＋题+答案\n题目 + 答") << Rows{{"#问＋题", "答案"}, {"题目 ", " 答"}};
}

// With "仍然导入", the default, for lines without "+".
void DialogImportTest::importsEveryLine()
{
    QFETCH(QString, text);
    QFETCH(Rows, stored);
    form->show();
    form->Memo->setPlainText(text);
    form->suiButton1->click();

    // Exactly one message appears, the dialog hides, and the rows are added after the existing one
    // in box order.
    QCOMPARE(recorder->shown(), QStringList{kDone});
    QVERIFY(!form->isVisible());
    QCOMPARE(bank->Rows(), kExisting + stored);
}

void DialogImportTest::emptyBoxImportsNothing()
{
    form->show();
    form->suiButton1->click();
    QCOMPARE(recorder->shown(), QStringList{kNothing});
    // With nothing to import, the dialog stays open and the bank is untouched.
    QVERIFY(form->isVisible());
    QCOMPARE(bank->Rows(), kExisting);
}

void DialogImportTest::refusedLineStoresNoneAndRetryStoresEachOnce_data()
{
    QTest::addColumn<QString>("refused");
    QTest::newRow("first line refused") << "一";
    QTest::newRow("middle line refused") << "二";
    QTest::newRow("last line refused") << "三";
}

void DialogImportTest::refusedLineStoresNoneAndRetryStoresEachOnce()
{
    QFETCH(QString, refused);
    const QString text = QStringLiteral("q1+一\nq2+二\nq3+三");
    // The bank refuses any insert carrying this answer text.
    bank->RefuseInsertsOf(refused);
    form->show();
    form->Memo->setPlainText(text);
    form->suiButton1->click();

    // The one error box embeds the engine's refusal text.
    QCOMPARE(recorder->errorBoxes(),
             QStringList{QStringLiteral("题库文件里的规则不允许这一步（“refused: %1”），这一步没有执行；请改一改再试。")
                             .arg(refused)});
    QVERIFY(recorder->messages().isEmpty());
    QVERIFY(form->isVisible());
    QCOMPARE(form->Memo->toPlainText(), text);
    // Whichever line is refused, none of the three is kept, so the lines before it are not stored
    // either.
    QCOMPARE(bank->Rows(), kExisting);

    recorder->clear();
    // The retry stores each line exactly once, with no copies left from the refused attempt.
    bank->AcceptAllInserts();
    form->suiButton1->click();
    QCOMPARE(recorder->shown(), QStringList{kDone});
    QVERIFY(!form->isVisible());
    QCOMPARE(bank->Rows(), (kExisting + Rows{{"q1", "一"}, {"q2", "二"}, {"q3", "三"}}));
}

void DialogImportTest::closeImportsNothing()
{
    form->show();
    form->Memo->setPlainText("a+1");
    // The close button and the title bar's close both hide without storing or showing a message.
    form->suiButton2->click();
    QVERIFY(!form->isVisible());
    form->show();
    form->Memo->setPlainText("a+1");
    QVERIFY(ClickTitleClose(form.get()));
    QVERIFY(!form->isVisible());
    QCOMPARE(bank->Rows(), kExisting);
    QVERIFY(recorder->shown().isEmpty());
}

void DialogImportTest::showingAgainEmptiesBox()
{
    form->show();
    form->Memo->setPlainText("a+1");
    // A show while visible keeps the text; only a show after hiding clears the box.
    form->show();
    QCOMPARE(form->Memo->toPlainText(), QStringLiteral("a+1"));
    form->hide();
    form->show();
    QVERIFY(form->Memo->toPlainText().isEmpty());
}

void DialogImportTest::droppedFileLoadsItsText_data()
{
    // The same two lines are written in five encodings and line-ending styles.
    const QString text = QStringLiteral("#题目一+答案一\r\n#题目二+答案 + 二\r\n");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("GBK") << platform::ToGbk(text);
    QTest::newRow("UTF-8") << text.toUtf8();
    QTest::newRow("UTF-8 with byte-order mark") << QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    QTest::newRow("LF line ends") << QString(text).remove(QLatin1Char('\r')).toUtf8();
    QTest::newRow("CR line ends") << QString(text).remove(QLatin1Char('\n')).toUtf8();
}

void DialogImportTest::droppedFileLoadsItsText()
{
    QFETCH(QByteArray, bytes);
    // The file is named like an export file.
    const QString path = bank->directory() + QStringLiteral("/0805201435答案.txt");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    form->show();

    QVERIFY(DropFile(form->Memo, path));

    // Text() gives CR LF line ends whatever the file used, LF-only and CR-only included, with any
    // byte-order mark dropped.
    QCOMPARE(form->Memo->Text(), QStringLiteral("#题目一+答案一\r\n#题目二+答案 + 二\r\n"));
    QVERIFY(recorder->shown().isEmpty());
    form->suiButton1->click();
    // The second line splits at its first plus, so the answer keeps " + 二".
    QCOMPARE(bank->Rows(), (kExisting + Rows{{"#题目一", "答案一"}, {"#题目二", "答案 + 二"}}));
}

void DialogImportTest::unreadableDroppedFileShowsError_data()
{
    QTest::addColumn<QByteArray>("bytes"); // empty: no file at all
    QTest::addColumn<QString>("named");    // what the one error box names
    const QString lines = QStringLiteral("#题目一+答案一\r\n#题目二+答案二\r\n#题目三+答案三\r\n");
    QByteArray utf8 = lines.toUtf8();
    utf8.insert(utf8.indexOf("\r\n") + 6, '\xFF');
    QByteArray gbk = platform::ToGbk(lines);
    gbk.insert(gbk.lastIndexOf("\r\n", gbk.size() - 3) + 7, '\x80');
    QTest::newRow("missing file") << QByteArray() << QStringLiteral("missing.txt");
    QTest::newRow("UTF-8 file with one invalid byte") << utf8 << QStringLiteral("第 2 行");
    QTest::newRow("GBK file with one invalid byte") << gbk << QStringLiteral("第 3 行");
}

void DialogImportTest::unreadableDroppedFileShowsError()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, named);
    // Empty bytes mean no file is written, so the drop points at a missing path.
    const QString path = bank->directory() + (bytes.isEmpty() ? QStringLiteral("/missing.txt") : QStringLiteral("/bad.txt"));
    if (!bytes.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    form->show();
    form->Memo->setPlainText("kept");
    QVERIFY(DropFile(form->Memo, path));
    // Exactly one error box appears, naming the file and, for a bad byte, the line it lies in.
    QCOMPARE(recorder->errorBoxes().size(), 1);
    QVERIFY2(recorder->errorBoxes().first().contains(QFileInfo(path).fileName()), qPrintable(recorder->errorBoxes().first()));
    QVERIFY2(recorder->errorBoxes().first().contains(named), qPrintable(recorder->errorBoxes().first()));
    // A failed drop leaves the box's earlier text unchanged.
    QCOMPARE(form->Memo->toPlainText(), QStringLiteral("kept"));
}

// What the marked export writes comes back through the import as the same
// rows, whatever the texts: among them a short one whose GBK bytes are also
// valid UTF-8.
void DialogImportTest::exportedFileImportsBackToTheSameRows()
{
    // The rows include spaces and a plus inside an answer, traditional and rare characters, and
    // symbols.
    Rows rows{{"#题目一", "答案一"}, {"#Q plus", " A + B "}, {"#繁體與罕见字𠀀", "€ ½ ™"}};
    const QString doubleDuty = CommonHanziValidAsUtf8();
    // Each row set is written, dropped and imported in its own pass.
    for (const Rows &exported : {rows, Rows{{"", doubleDuty}}}) {
        QStringList lines;
        for (const QuestionRow &row : exported)
            lines.append(questionbank::FormatQuestionLine(row.question, row.answer));
        const QString path = bank->directory() + QStringLiteral("/0805201435答案.txt");
        // Built with the export's own line format and byte builder, so this checks the round trip
        // against what the export writes.
        QVERIFY(questionbank::WriteFileReplacing(path, questionbank::ExportFileBytes(lines)));
        // Captured each pass, because the first pass already added rows.
        const Rows before = bank->Rows();
        // The success of the first pass hid the dialog, so this show empties the box again.
        form->show();
        QVERIFY(DropFile(form->Memo, path));
        form->suiButton1->click();
        QVERIFY(recorder->errorBoxes().isEmpty());
        QCOMPARE(bank->Rows(), before + exported);
    }
}

// The search page's count is read once at start-up and the dialog tells no
// window about an import; a new search query finds the rows at once.
void DialogImportTest::newSearchFindsImportedRows()
{
    form->show();
    form->Memo->setPlainText(QStringLiteral("导入的题一+甲\n导入的题二+乙"));
    form->suiButton1->click();
    // A search run after the import returns both rows, in order.
    QCOMPARE(bank->Search(QStringLiteral("导入的")), (Rows{{"导入的题一", "甲"}, {"导入的题二", "乙"}}));
}

void DialogImportTest::linesWithoutPlusAreShownFirst_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("question");
    QTest::addColumn<int>("cursorLine"); // from 0
    QTest::newRow("one line")
        << "a+1\n没有加号\nb+2"
        << "有1行没有“+”（第2行）：这样的行会存成题目为空的题，搜索时找不到。\n仍然导入吗？" << 1;
    // The lines without a plus are 1, 3, 4, 5, 6 and 7; the empty ones count too. That makes six,
    // of which the first five are named, followed by "等".
    QTest::newRow("empty lines count, at most five named")
        << "\na+1\nx\ny\n\nz\nw\nc+3"
        << "有6行没有“+”（第1、3、4、5、6行等）：这样的行会存成题目为空的题，搜索时找不到。\n仍然导入吗？" << 0;
}

// "取消" stores nothing and leaves the box as it was, with the cursor on the
// first such line; "仍然导入" stores every line as before.
void DialogImportTest::linesWithoutPlusAreShownFirst()
{
    QFETCH(QString, text);
    QFETCH(QString, question);
    QFETCH(int, cursorLine);
    form->show();
    form->Memo->setPlainText(text);
    recorder->onQuestion = [](const QString &, const QStringList &buttons) {
        // Wrapped in a void lambda because a failing QCOMPARE returns from its function, and the
        // handler itself must return a QString.
        [&] { QCOMPARE(buttons, (QStringList{"仍然导入", "取消"})); }();
        return QStringLiteral("取消");
    };
    form->suiButton1->click();
    QCOMPARE(recorder->questions(), QStringList{question});
    QVERIFY(recorder->shown().isEmpty());
    QVERIFY(form->isVisible());
    QCOMPARE(form->Memo->toPlainText(), text);
    // The cursor sits at the start of the first line without a plus.
    QCOMPARE(form->Memo->textCursor().blockNumber(), cursorLine);
    QCOMPARE(form->Memo->textCursor().positionInBlock(), 0);
    QCOMPARE(bank->Rows(), kExisting);

    recorder->clear();
    recorder->onQuestion = [](const QString &, const QStringList &) { return QStringLiteral("仍然导入"); };
    form->suiButton1->click();
    QCOMPARE(recorder->shown(), QStringList{kDone});
    // Choosing "仍然导入" stores the same rows that the parser gives for AnswerOnly lines.
    QCOMPARE(bank->Rows(), kExisting + questionbank::ParseQuestionLines(text, questionbank::LineWithoutPlus::AnswerOnly));
}

void DialogImportTest::duplicatesAreToldAndMayBeSkipped_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<Rows>("stored");
    // The first line repeats the existing row and the fourth repeats the second. The count of 2
    // therefore includes a repeat within the batch.
    const Rows all = {{"已有题目", "已有答案"}, {"新题", "新答"}, {"已有题目", "别的答案"}, {"新题", "新答"}};
    // A null choice picks no button, and every line is stored, as the row name says.
    QTest::newRow("default imports all") << QString() << all;
    QTest::newRow("跳过重复") << "跳过重复" << Rows{{"新题", "新答"}, {"已有题目", "别的答案"}};
}

void DialogImportTest::duplicatesAreToldAndMayBeSkipped()
{
    QFETCH(QString, choice);
    QFETCH(Rows, stored);
    // Counts how often the dialog reports changed questions during one import.
    QSignalSpy changed(form.get(), &TFormDao::QuestionsChanged);
    recorder->onQuestion = [&](const QString &, const QStringList &buttons) {
        [&] { QCOMPARE(buttons, (QStringList{"仍然导入", "跳过重复"})); }();
        return choice;
    };
    form->show();
    form->Memo->setPlainText(QStringLiteral("已有题目+已有答案\n新题+新答\n已有题目+别的答案\n新题+新答"));
    form->suiButton1->click();
    // The question counts 2 duplicates among the 4 lines.
    QCOMPARE(recorder->questions(), QStringList{"要导入的4条中有2条题库中已有（题目和答案都相同）。"});
    QCOMPARE(recorder->shown(), QStringList{kDone});
    QVERIFY(!form->isVisible());
    QCOMPARE(bank->Rows(), kExisting + stored);
    // One import emits the signal once, not once per row.
    QCOMPARE(changed.size(), 1);
}

QTEST_MAIN(DialogImportTest)
#include "dialog_import_test.moc"
