// The marked export dialog: which questions are listed for a marker, the
// exported file's name and bytes, failures that keep an earlier file, and the
// way back in through the import dialog.
#include "platform/gbk_text.h"
#include "platform/messages.h"
#include "platform/tray.h"
#include "questionbank/dialogs/Frmboli.h"
#include "questionbank/dialogs/Frmdao.h"
#include "questionbank/dialogs/import_memo.h"
#include "support/test_bank.h"
#include "support/title_buttons.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <memory>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

using questionbank::QuestionRow;
using questionbank::TFormBoli;
using questionbank::TFormDao;
using Rows = QList<QuestionRow>;

namespace {

// The memo's text after a fresh show. Tests compare against it to prove that a listing or an edit
// did not replace the box.
const QString kWaitingLine = QStringLiteral("等待导出......");
const QString kNoMatch = QStringLiteral("你似乎没有往数据里存放此类标记的题目");
const QString kFailed = QStringLiteral("导出失败,重新尝试");
// Fed to the form through Now so the export name is fixed. 2008-05-20 14:35:07 gives kClockFile:
// two-digit year, month, day, hour and minute, 08 05 20 14 35, with the seconds dropped.
const QDateTime kClock(QDate(2008, 5, 20), QTime(14, 35, 7));
const QString kClockFile = QStringLiteral("0805201435答案.txt");

// The listing tests show that a question holding CR LF comes out as two memo lines. A plus inside
// a question or answer is kept as it is, and an empty answer leaves the line ending in "+".
const Rows kBank = {
    {QStringLiteral("#题一"), QStringLiteral("答一")},
    {QStringLiteral("#题二T"), QStringLiteral("游戏自带")}, // ends in T: never listed
    {QStringLiteral("普通题"), QStringLiteral("普通答")},
    {QStringLiteral("#加+号"), QStringLiteral("答+案")},
    {QStringLiteral("#空答"), QString()},
    {QStringLiteral("#两行\r\n第二行"), QStringLiteral("答")},
    {QStringLiteral("it's #"), QStringLiteral("引号")},
};

// Returns a marker instead of an empty array when the file cannot be opened, so a missing file
// never compares equal to an expected empty export.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

// Every slot runs on a fresh bank, window, form and recorder built by init and torn down by
// cleanup.
class DialogExportTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void windowAndInstructions();
    void showResetsOnlyWhenHidden();
    void comingBackFromTrayKeepsListing();
    void listsMarkedQuestions_data();
    void listsMarkedQuestions();
    void noMatchKeepsEarlierListing();
    void storeErrorKeepsListing();
    void exportedBytes_data();
    void exportedBytes();
    void fileNameFromClock_data();
    void fileNameFromClock();
    void sameMinuteReplacesOtherMinuteAdds();
    void unwritableDirectoryFails();
    void failedWriteKeepsEarlierFile();
    void exportThenImportRestoresRows();

private:
    // Defaults to the name the fixed clock produces, so most tests need no argument.
    QString ExportPath(const QString &name = kClockFile) const { return exportDir + QLatin1Char('/') + name; }

    std::unique_ptr<TestBank> bank;
    std::unique_ptr<QWidget> mainWindow;
    std::unique_ptr<TFormBoli> form;
    std::unique_ptr<platform::MessageRecorder> recorder;
    // Read through the ExportDirectory hook at each export, so a test can point it elsewhere after
    // init, as unwritableDirectoryFails does.
    QString exportDir;
    // Read through the Now hook when exporting, so assigning it before a click picks the file name
    // for that click.
    QDateTime clock;
};

void DialogExportTest::init()
{
    bank = std::make_unique<TestBank>(kBank);
    mainWindow = std::make_unique<QWidget>();
    // This geometry is what windowAndInstructions checks the dialog's centre against. Left 120 to
    // right 711 and top 60 to bottom 596 give a centre of (415, 328).
    mainWindow->setGeometry(120, 60, 592, 537);
    form = std::make_unique<TFormBoli>(bank->Connection(), mainWindow.get());
    exportDir = bank->Folder() + QStringLiteral("/exports");
    // A failed mkpath ends the test here, before any export can run against a missing folder.
    QVERIFY(QDir().mkpath(exportDir));
    clock = kClock;
    // The lambdas capture this rather than copies, so later changes to exportDir and clock reach
    // the form.
    form->ExportDirectory = [this] { return exportDir; };
    form->Now = [this] { return clock; };
    recorder = std::make_unique<platform::MessageRecorder>();
}

// The recorder goes first and the bank last, because the form was built on the bank's connection
// and the main window.
void DialogExportTest::cleanup()
{
    recorder.reset();
    form.reset();
    mainWindow.reset();
    bank.reset();
}

void DialogExportTest::windowAndInstructions()
{
    // Constructing the form must not show it; only ShowModeless does.
    QVERIFY(!form->isVisible());
    QCOMPARE(form->Caption(), QStringLiteral("剥离答案"));
    QCOMPARE(TitleButtons(form.get()), (QStringList{"MinimizeButton", "CloseButton"}));
    QCOMPARE(form->size(), QSize(692, 548));
    QCOMPARE(form->minimumWidth(), 150);
    QCOMPARE(form->suiMemo1->size(), QSize(649, 49));
    QCOMPARE(form->Memo->size(), QSize(649, 385));
    QCOMPARE(form->EdtBiaozhi->width(), 121);
    QVERIFY(form->suiMemo1->isReadOnly());
    QVERIFY(!form->Memo->isReadOnly());
    QCOMPARE(form->Label1->text(), QStringLiteral("特殊标志:"));
    QCOMPARE(form->suiMemo1->Lines(),
             (QStringList{
                 QStringLiteral("使用说明:在输入特殊标志那里输入你添加其他游戏题目时在游戏题目中添加的\"独有\"的标志.然后点开始分离,程序即会将你"),
                 QStringLiteral("存放在数据库中含有此类特殊标记的题目全部导出.待导出完毕后,点一下导出到Txt即可将导出的题目保存到文档里.如果要"),
                 QStringLiteral("重新导入到本软件数据库,可使用导入中的批量导入即可.另外,Vexa本身题目你无法导出.^_^"),
             }));

    form->ShowModeless();
    QVERIFY(form->isVisible());
    QCOMPARE(form->geometry().center(), mainWindow->geometry().center());
    // Each direct child of the client area must lie wholly inside it. The widget's object name is
    // printed when one sticks out.
    for (QWidget *w : form->Client()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        QVERIFY2(form->Client()->rect().contains(w->geometry()), qPrintable(w->objectName()));

    // One row under the instructions: label, marker, then the three buttons.
    const QList<QWidget *> row = {form->Label1, form->EdtBiaozhi, form->suiButton1, form->suiButton2,
                                  form->suiButton3};
    QStringList captions;
    for (int i = 0; i < row.size(); ++i) {
        // Each widget of the row sits strictly between the instructions box and the listing box.
        QVERIFY(row[i]->y() > form->suiMemo1->geometry().bottom());
        QVERIFY(row[i]->geometry().bottom() < form->Memo->y());
        // Neighbours must not touch or overlap, which also fixes their left-to-right order.
        if (i > 0)
            QVERIFY(row[i - 1]->geometry().right() < row[i]->x());
    }
    // Skips the label and the marker field, leaving the three buttons.
    for (QWidget *w : row.mid(2))
        captions << static_cast<QPushButton *>(w)->text();
    QCOMPARE(captions, (QStringList{"开始剥离", "导出到Txt", "关闭"}));

    const QList<QWidget *> tabOrder = {form->suiMemo1, form->Memo, form->EdtBiaozhi, form->suiButton1,
                                       form->suiButton2, form->suiButton3};
    for (int i = 0; i + 1 < tabOrder.size(); ++i) {
        QWidget *next = tabOrder[i]->nextInFocusChain();
        // The focus chain also passes through widgets that take no focus, such as the label, so
        // these are stepped over before comparing.
        while (next->focusPolicy() == Qt::NoFocus)
            next = next->nextInFocusChain();
        QCOMPARE(next, tabOrder[i + 1]);
    }
}

void DialogExportTest::showResetsOnlyWhenHidden()
{
    form->ShowModeless();
    QCOMPARE(form->Memo->Lines(), QStringList{kWaitingLine});
    QVERIFY(form->EdtBiaozhi->text().isEmpty());

    form->EdtBiaozhi->setText("#");
    // The listing must differ from the waiting line, or the checks after the second show would
    // prove nothing.
    form->suiButton1->click();
    const QStringList listing = form->Memo->Lines();
    QVERIFY(listing != QStringList{kWaitingLine});

    // A show while visible keeps both the marker and the listing.
    form->ShowModeless(); // already shown: only brought to the front
    QCOMPARE(form->EdtBiaozhi->text(), QStringLiteral("#"));
    QCOMPARE(form->Memo->Lines(), listing);

    // The close button hides the dialog; the next show starts again from an empty marker and the
    // waiting line.
    form->suiButton3->click();
    QVERIFY(!form->isVisible());
    form->ShowModeless();
    QVERIFY(form->EdtBiaozhi->text().isEmpty());
    QCOMPARE(form->Memo->Lines(), QStringList{kWaitingLine});

    QVERIFY(ClickTitleClose(form.get())); // hides it too
    QVERIFY(!form->isVisible());
    // None of these steps may pop up a message.
    QVERIFY(recorder->shown().isEmpty());
}

void DialogExportTest::comingBackFromTrayKeepsListing()
{
    auto *tray = new platform::TrayIcon(mainWindow.get());
    // Availability is forced on so the minimize-to-tray path is taken whatever the test machine
    // reports.
    tray->OverrideAvailability(true);
    mainWindow->show();
    form->ShowModeless();
    form->EdtBiaozhi->setText("#题一");
    form->suiButton1->click();

    tray->MinimizeApplication();
    QVERIFY(!form->isVisible());
    tray->RestoreApplication();
    QVERIFY(form->isVisible());
    QCOMPARE(form->EdtBiaozhi->text(), QStringLiteral("#题一"));
    // Unlike a close and reopen, a restore from the tray keeps both the marker and the listing.
    QCOMPARE(form->Memo->Lines(), QStringList{"#题一+答一"});
}

void DialogExportTest::listsMarkedQuestions_data()
{
    QTest::addColumn<QString>("marker");
    QTest::addColumn<QStringList>("listing");
    // The question holding CR LF splits into "#两行" and "第二行+答". "#空答" ends in "+" because its
    // answer is empty.
    const QStringList marked = {"#题一+答一", "#加+号+答+案", "#空答+", "#两行", "第二行+答", "it's #+引号"};
    const QStringList allButT = {"#题一+答一", "普通题+普通答", "#加+号+答+案", "#空答+", "#两行", "第二行+答",
                                 "it's #+引号"};
    // "#" matches at any position, including "it's #" where it is the last character.
    QTest::newRow("marker anywhere, T-ending left out") << "#" << marked;
    QTest::newRow("empty marker: all but T-ending") << "" << allButT;
    // "%" gives the same listing as an empty marker, so it matches any text instead of a literal
    // percent sign.
    QTest::newRow("percent keeps its pattern meaning") << "%" << allButT;
    // Only the one row containing an apostrophe is listed, and the search does not fail.
    QTest::newRow("apostrophe is plain text") << "'" << QStringList{"it's #+引号"};
    QTest::newRow("plus in marker") << "+号" << QStringList{"#加+号+答+案"};
}

void DialogExportTest::listsMarkedQuestions()
{
    QFETCH(QString, marker);
    QFETCH(QStringList, listing);
    form->ShowModeless();
    form->EdtBiaozhi->setText(marker);
    form->suiButton1->click();
    // A listing that finds rows shows no message.
    QVERIFY(recorder->shown().isEmpty());
    QCOMPARE(form->Memo->Lines(), listing);
}

void DialogExportTest::noMatchKeepsEarlierListing()
{
    form->ShowModeless();
    form->EdtBiaozhi->setText("#题一");
    form->suiButton1->click();
    QCOMPARE(form->Memo->Lines(), QStringList{"#题一+答一"});

    // Found only in a question ending in "T", and found nowhere.
    for (const QString &marker : {QStringLiteral("题二"), QStringLiteral("不存在")}) {
        // Cleared on each pass so each click's single message is checked on its own.
        recorder->clear();
        form->EdtBiaozhi->setText(marker);
        form->suiButton1->click();
        QCOMPARE(recorder->shown(), QStringList{kNoMatch});
        // A search that lists nothing leaves the earlier listing in place.
        QCOMPARE(form->Memo->Lines(), QStringList{"#题一+答一"});
    }

    recorder->clear();
    // The export writes the kept listing, not anything from the failed searches.
    form->suiButton2->click();
    QCOMPARE(ReadFile(ExportPath()), QByteArray::fromHex("23cce2d2bb2bb4f0d2bb0d0a")); // "#题一+答一\r\n"
}

// The bank cannot be opened: the engine's error in the error box, and the
// listing stays as it was.
void DialogExportTest::storeErrorKeepsListing()
{
    // A default-constructed connection, so the form's query cannot run.
    platform::db::Connection closed;
    TFormBoli unopened(closed, nullptr);
    unopened.ShowModeless();
    unopened.EdtBiaozhi->setText("#");
    unopened.suiButton1->click();
    // Exactly one error box appears and no plain message, and the memo still shows the waiting
    // line.
    QCOMPARE(recorder->errorBoxes().size(), 1);
    QVERIFY(recorder->messages().isEmpty());
    QCOMPARE(unopened.Memo->Lines(), QStringList{kWaitingLine});
}

void DialogExportTest::exportedBytes_data()
{
    QTest::addColumn<QString>("marker"); // listed first unless empty
    // Empty but non-null text is typed over the box too, which is how the last row gets an empty
    // box.
    QTest::addColumn<QString>("edited"); // then typed over the listing unless null
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("waiting line only, GBK, CR LF, no BOM")
        << QString() << QString() << QByteArray::fromHex("b5c8b4fdb5bcb3f62e2e2e2e2e2e0d0a");
    QTest::newRow("listing, CR LF after every line")
        << "#" << QString()
        << platform::ToGbk(QStringLiteral("#题一+答一\r\n#加+号+答+案\r\n#空答+\r\n#两行\r\n第二行+答\r\nit's #+引号\r\n"));
    // The box's "\n" becomes CR LF in the file, and a CR LF is added after the last line as well.
    QTest::newRow("edited by hand") << QString() << QStringLiteral("手改\n第二行")
                                    << platform::ToGbk(QStringLiteral("手改\r\n第二行\r\n"));
    QTest::newRow("character GBK lacks is kept (GB18030)")
        << QString() << QStringLiteral("笑😀") << QByteArray::fromHex("d0a69439fc360d0a");
    // An empty box writes zero bytes, not a lone line ending.
    QTest::newRow("empty listing gives an empty file") << QString() << QStringLiteral("") << QByteArray();
}

void DialogExportTest::exportedBytes()
{
    QFETCH(QString, marker);
    QFETCH(QString, edited);
    QFETCH(QByteArray, bytes);
    form->ShowModeless();
    if (!marker.isEmpty()) {
        form->EdtBiaozhi->setText(marker);
        form->suiButton1->click();
    }
    // isNull, not isEmpty, so the empty-string row still clears the box while a null one leaves
    // the waiting line.
    if (!edited.isNull())
        form->Memo->setPlainText(edited);
    // Captured before exporting to show that the export leaves the box unchanged.
    const QStringList before = form->Memo->Lines();
    form->suiButton2->click();

    QCOMPARE(recorder->shown(),
             QStringList{QStringLiteral("导出成功.文档存放在") + QDir::toNativeSeparators(ExportPath())});
    QVERIFY(QFile::exists(ExportPath()));
    QCOMPARE(ReadFile(ExportPath()), bytes);
    QCOMPARE(form->Memo->Lines(), before);
}

void DialogExportTest::fileNameFromClock_data()
{
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QString>("name");
    QTest::newRow("20 May 2008 14:35:07") << kClock << kClockFile;
    // 2010-01-02 03:04:59 gives 10 01 02 03 04. Each field is padded to two digits, and the 59
    // seconds are dropped rather than rounded up to 03:05.
    QTest::newRow("leading zeros, seconds ignored")
        << QDateTime(QDate(2010, 1, 2), QTime(3, 4, 59)) << QStringLiteral("1001020304答案.txt");
    // The year 1999 is written as 99.
    QTest::newRow("last minute of a century")
        << QDateTime(QDate(1999, 12, 31), QTime(23, 59, 0)) << QStringLiteral("9912312359答案.txt");
}

void DialogExportTest::fileNameFromClock()
{
    QFETCH(QDateTime, when);
    QFETCH(QString, name);
    clock = when;
    form->ShowModeless();
    form->suiButton2->click();
    // Exactly one file is created, carrying the expected name.
    QCOMPARE(QDir(exportDir).entryList(QDir::Files), QStringList{name});
}

void DialogExportTest::sameMinuteReplacesOtherMinuteAdds()
{
    form->ShowModeless();
    form->suiButton2->click();
    form->Memo->setPlainText("second");
    // 14:35:59 falls in the same minute as the first export, so the same name is reused and its
    // content replaced.
    clock = kClock.addSecs(52); // 14:35:59
    form->suiButton2->click();
    QCOMPARE(QDir(exportDir).entryList(QDir::Files), QStringList{kClockFile});
    QCOMPARE(ReadFile(ExportPath()), QByteArray("second\r\n"));

    form->Memo->setPlainText("third");
    // 14:36:00 starts a new minute, so a second file is added and the first one keeps "second".
    clock = kClock.addSecs(53); // 14:36:00
    form->suiButton2->click();
    QCOMPARE(QDir(exportDir).entryList(QDir::Files),
             (QStringList{kClockFile, QStringLiteral("0805201436答案.txt")}));
    QCOMPARE(ReadFile(ExportPath()), QByteArray("second\r\n"));
    QCOMPARE(ReadFile(ExportPath(QStringLiteral("0805201436答案.txt"))), QByteArray("third\r\n"));
}

// A directory that cannot exist: its parent is a regular file. Not even root
// can create a file there.
void DialogExportTest::unwritableDirectoryFails()
{
    const QString plainFile = bank->Folder() + QStringLiteral("/not-a-directory");
    {
        QFile file(plainFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // The parent path is a regular file, so no directory can be made below it.
    exportDir = plainFile + QStringLiteral("/exports");
    form->ShowModeless();
    form->suiButton2->click();
    QCOMPARE(recorder->shown(), QStringList{kFailed});
    // A failed export leaves the memo as it was.
    QCOMPARE(form->Memo->Lines(), QStringList{kWaitingLine});
}

// A write that fails half way (the file size limit, which binds root too)
// leaves the file of an earlier export in the same minute as it was.
void DialogExportTest::failedWriteKeepsEarlierFile()
{
#ifdef Q_OS_UNIX
    form->ShowModeless();
    form->suiButton2->click();
    // The waiting line exported on its own takes 16 bytes. That is the size later compared against
    // the limit.
    const QByteArray earlier = ReadFile(ExportPath());
    QCOMPARE(earlier.size(), 16);
    recorder->clear();

    form->Memo->setPlainText(QStringLiteral("a listing much longer than the sixteen bytes allowed"));
    // SIGXFSZ would otherwise end the process when the limit is passed. Ignoring it makes the
    // write fail with an error instead.
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // An 8-byte cap makes the new export fail part way, since its content is longer than 16 bytes.
    small.rlim_cur = 8;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    form->suiButton2->click();
    // The limit and handler are restored before any QCOMPARE, because a failing QCOMPARE returns
    // from the test and would leave the cap in place.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);

    QCOMPARE(recorder->shown(), QStringList{kFailed});
    QCOMPARE(ReadFile(ExportPath()), earlier);
    // Hidden files are listed too, so a leftover partial or temporary file would show up here.
    QCOMPARE(QDir(exportDir).entryList(QDir::Files | QDir::Hidden), QStringList{kClockFile});
#else
    QSKIP("needs a file size limit");
#endif
}

// Exported lines come back through the import dialog as the same rows.
void DialogExportTest::exportThenImportRestoresRows()
{
    // The rows carry spaces around the plus, an empty answer, an apostrophe and a percent sign.
    // "#二 " with " 乙 + 丙" becomes "#二 + 乙 + 丙", which splits back at its first plus.
    const Rows marked = {{QStringLiteral("#一"), QStringLiteral("甲")},
                         {QStringLiteral("#二 "), QStringLiteral(" 乙 + 丙")},
                         {QStringLiteral("#三"), QString()},
                         {QStringLiteral("#四'"), QStringLiteral("100%")}};
    // The row ending in T sits in the source bank but must not reach the target.
    TestBank source(marked + Rows{{QStringLiteral("#游戏T"), QStringLiteral("不导出")}});
    TFormBoli exporter(source.Connection(), nullptr);
    // Uses the fixture's folder and clock so ExportPath() names the file this exporter writes.
    exporter.ExportDirectory = [this] { return exportDir; };
    exporter.Now = [this] { return clock; };
    exporter.ShowModeless();
    exporter.EdtBiaozhi->setText("#");
    exporter.suiButton1->click();
    exporter.suiButton2->click();

    TestBank target;
    TFormDao importer(target.Connection());
    importer.show();
    // Hands the file to the import memo as a drop would, through the ImportMemo type.
    static_cast<questionbank::ImportMemo *>(importer.Memo)->InsertFiles({QUrl::fromLocalFile(ExportPath())});
    importer.suiButton1->click();
    // The target holds exactly the four marked rows, in order and without the T row.
    QCOMPARE(target.Rows(), marked);
    QCOMPARE(recorder->errorBoxes(), QStringList());
}

QTEST_MAIN(DialogExportTest)
#include "dialog_export_test.moc"
