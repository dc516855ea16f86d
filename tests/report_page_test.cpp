// The page "资料收集" through the real main window.
#include "app/Frmbaby.h"
#include "platform/messages.h"
#include "support/type_text.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using app::TFormBaby;

namespace {

// The box texts the page must show, compared exactly with what the recorder caught. The rows below
// show the order of the checks. An empty edit gives kIncomplete first. A number field that is not
// a plain integer gives kNotANumber next. kNoPet comes only after both of those pass.
const QString kIncomplete = QStringLiteral("资料没填写完整！");
const QString kNotANumber = QStringLiteral("资质，攻击，能力，等级必须为数字");
const QString kNoPet = QStringLiteral("请选择珍兽");

// The memo's introduction as lines. Tests that read Text() join them with CRLF. Tests that read
// Lines() compare the list directly.
const QStringList kIntroduction{
    QStringLiteral("让我们追求0.001的完美吧："),
    QStringLiteral("　　成长资料收集能帮助你查出宝宝成长率，精确到0.001。即使同样是完美宝宝，但是成长上也有优劣哦。"
                   "来吧，让我们一起追求0.001的完美。没有最完美，只有更完美。"),
};

} // namespace

class ReportPageTest : public QObject {
    Q_OBJECT

private:
    // Made once for the whole test object, while init and cleanup rebuild the recorder and the
    // window around each test function.
    QTemporaryDir noBank; // the window's bank folder: no bank in it
    // Created before the window in init and destroyed after it in cleanup, so every box the window
    // raises reaches it.
    std::unique_ptr<platform::MessageRecorder> boxes;
    std::unique_ptr<TFormBaby> form;

    // The five edits in the same order as the texts column: type, aptitude, attack, strength,
    // level.
    QStringList EditTexts() const
    {
        return {form->EdtLX->text(), form->EdtZizhi->text(), form->EdtGJ->text(), form->EdtLL->text(),
                form->EdtDJ->text()};
    }

    // Sets the carry list, types each text into its edit, then sets the grade list. texts needs at
    // least five entries because it is indexed by the edits' count.
    void Fill(int carryLevel, const QStringList &texts, int grade)
    {
        form->suiComboBox2->setCurrentIndex(carryLevel);
        const QList<platform::SkinEdit *> edits{form->EdtLX, form->EdtZizhi, form->EdtGJ, form->EdtLL,
                                                form->EdtDJ};
        for (int i = 0; i < edits.size(); ++i)
            TypeText(edits[i], texts[i]);
        form->suiComboBox3->setCurrentIndex(grade);
    }

    // A real mouse click on BtnStar; acceleratorBuildsTheReport reaches the same handler with
    // Alt+C instead.
    void Press()
    {
        QTest::mouseClick(form->BtnStar, Qt::LeftButton);
    }

private slots:
    // Every test starts on an active window showing suiTabSheet2. Clearing the recorder last drops
    // any boxes raised while the window opened, so only the test's own boxes are compared.
    void init()
    {
        boxes = std::make_unique<platform::MessageRecorder>();
        form = std::make_unique<TFormBaby>(noBank.path());
        form->ShowFirst();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        form->suiPageControl1->setCurrentWidget(form->suiTabSheet2);
        boxes->clear();
    }

    void cleanup()
    {
        // Reverse of init's order: the window is destroyed while the recorder it reports into
        // still exists.
        form.reset();
        boxes.reset();
    }

    void opensWithTheIntroduction()
    {
        QCOMPARE(form->Memo->Text(), kIntroduction.join(QStringLiteral("\r\n")));
        QVERIFY(form->Memo->isReadOnly());
        QCOMPARE(form->suiComboBox2->count(), 10);
        QCOMPARE(form->suiComboBox2->itemText(9), QStringLiteral("85级可携带"));
        QCOMPARE(form->suiComboBox3->currentText(), QStringLiteral("普通"));
        QCOMPARE(form->suiComboBox3->count(), 5);
    }

    // Failed checks leave everything as it was; a report prints the texts as typed.
    void report_data()
    {
        QTest::addColumn<int>("carryLevel");
        QTest::addColumn<QStringList>("texts"); // type, aptitude, attack, strength, level
        QTest::addColumn<int>("grade");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("lines"); // the report's first nine lines

        // Builds the expected first nine memo lines. It takes the carry text, the five texts
        // exactly as typed, the growth and the grade text.
        const auto report = [](const QString &carry, const QStringList &t, const QString &growth,
                               const QString &grade) {
            return QStringList{
                QStringLiteral("软件版本：1.9"),
                QStringLiteral("珍兽可携带等级：") + carry,
                QStringLiteral("珍兽类型：") + t[0],
                QStringLiteral("珍兽力量/灵力资质：") + t[1],
                QStringLiteral("珍兽外/内功攻击：") + t[2],
                QStringLiteral("珍兽力量/灵力：") + t[3],
                QStringLiteral("珍兽等级：") + t[4],
                QStringLiteral("经过计算鉴定珍兽成长为：") + growth,
                QStringLiteral("实际珍兽的成长率为：") + grade,
            };
        };

        // The growth rows differ only in attack and fit (attack − 600) / 60 at aptitude 1000,
        // strength 50 and level 60. For example, 1710 gives 18.5, 1500 gives 15 and 500 gives
        // -1.6667. The 15 row also shows that full-width digits and a leading ideographic space
        // are read as numbers.
        const QStringList example{QStringLiteral("松鼠"), "1000", "1710", "50", "60"};
        QTest::newRow("type empty") << 5 << QStringList{"", "1000", "1710", "50", "60"} << 3 << kIncomplete
                                    << QStringList();
        // QStringList(5) is five empty texts; kIncomplete still comes before anything is said
        // about carry index 0.
        QTest::newRow("all empty, no carry level") << 0 << QStringList(5) << 0 << kIncomplete << QStringList();
        QTest::newRow("decimal aptitude") << 5 << QStringList{"x", "1500.5", "1710", "50", "60"} << 3
                                          << kNotANumber << QStringList();
        QTest::newRow("letters as level") << 5 << QStringList{"x", "1000", "1710", "50", "abc"} << 3
                                          << kNotANumber << QStringList();
        // "6O" holds a letter O. With carry index 0 the number message still wins, so the number
        // check runs before the carry-level check.
        QTest::newRow("numbers before carry level") << 0 << QStringList{"x", "1000", "1710", "50", "6O"} << 3
                                                    << kNotANumber << QStringList();
        // kNoPet is given only when all five texts are filled and numeric but carry index 0 is
        // chosen.
        QTest::newRow("no carry level") << 0 << example << 3 << kNoPet << QStringList();
        QTest::newRow("45级 example") << 5 << example << 3 << QString()
                                     << report(QStringLiteral("45级可携带"), example, "18.5", QStringLiteral("卓越"));
        const QStringList letters{"Bunny", "1000", "1710", "50", "60"};
        QTest::newRow("letters as type") << 1 << letters << 0 << QString()
                                         << report(QStringLiteral("5级可携带"), letters, "18.5", QStringLiteral("普通"));
        const QStringList leadingZero{QStringLiteral("狗"), "01000", "1710", "050", "60"};
        QTest::newRow("leading zeros as typed")
            << 9 << leadingZero << 4 << QString()
            << report(QStringLiteral("85级可携带"), leadingZero, "18.5", QStringLiteral("完美"));
        const QStringList fullWidth{QStringLiteral("乌龟"), QStringLiteral("１０００"), QStringLiteral("\u30001500"),
                                    "50 ", QStringLiteral("６０")};
        QTest::newRow("full-width and blanks as typed")
            << 1 << fullWidth << 0 << QString()
            << report(QStringLiteral("5级可携带"), fullWidth, "15", QStringLiteral("普通"));
        const QStringList negative{"x", "1000", "500", "50", "60"};
        QTest::newRow("negative growth") << 2 << negative << 0 << QString()
                                         << report(QStringLiteral("15级可携带"), negative, "-1.6667",
                                                   QStringLiteral("普通"));
    }

    // Whatever the outcome, the edits and both lists stay as they were. A failure shows exactly
    // one box and keeps the introduction. A success shows no box and fills 11 memo lines.
    void report()
    {
        QFETCH(int, carryLevel);
        QFETCH(QStringList, texts);
        QFETCH(int, grade);
        QFETCH(QString, message);
        QFETCH(QStringList, lines);

        Fill(carryLevel, texts, grade);
        // Checks the typing before the press, so a later mismatch can only come from the press.
        QCOMPARE(EditTexts(), texts);
        Press();

        QCOMPARE(EditTexts(), texts);
        QCOMPARE(form->suiComboBox2->currentIndex(), carryLevel);
        QCOMPARE(form->suiComboBox3->currentIndex(), grade);
        if (!message.isEmpty()) {
            QCOMPARE(boxes->shown(), QStringList{message});
            QCOMPARE(form->Memo->Lines(), kIntroduction);
            return;
        }
        QVERIFY(boxes->shown().isEmpty());
        const QStringList memo = form->Memo->Lines();
        QCOMPARE(memo.size(), 11);
        QCOMPARE(memo.mid(0, 9), lines);
    }

    // A second press on the same input replaces the report instead of appending, so the memo still
    // holds 11 lines.
    void twoPressesGiveOneReport()
    {
        Fill(5, {QStringLiteral("松鼠"), "1000", "1710", "50", "60"}, 3);
        Press();
        const QStringList first = form->Memo->Lines();
        Press();
        QCOMPARE(form->Memo->Lines(), first);
        QCOMPARE(first.size(), 11);
    }

    // Leaving the page and returning empties the five edits and restores the introduction. Both
    // list selections are kept, and FrameSize's width is 385.
    void switchingPagesResetsEditsAndMemoButNotLists()
    {
        Fill(5, {QStringLiteral("松鼠"), "1000", "1710", "50", "60"}, 3);
        Press();
        QCOMPARE(form->Memo->Lines().size(), 11);

        form->suiPageControl1->setCurrentWidget(form->suiTabSheet3);
        form->suiPageControl1->setCurrentWidget(form->suiTabSheet2);

        QCOMPARE(EditTexts(), QStringList(5));
        QCOMPARE(form->Memo->Text(), kIntroduction.join(QStringLiteral("\r\n")));
        QCOMPARE(form->suiComboBox2->currentIndex(), 5);
        QCOMPARE(form->suiComboBox3->currentIndex(), 3);
        QCOMPARE(form->FrameSize().width(), 385);
    }

    // With level 0 after a good report, the only box is the division-by-zero error and the earlier
    // report stays in the memo.
    void levelZeroKeepsTheMemo()
    {
        Fill(5, {QStringLiteral("松鼠"), "1000", "1710", "50", "60"}, 3);
        Press();
        const QStringList report = form->Memo->Lines();
        form->EdtDJ->clear();
        TypeText(form->EdtDJ, QStringLiteral("0"));
        Press();
        QCOMPARE(boxes->shown(), QStringList{QStringLiteral("error: Floating point division by zero.")});
        QCOMPARE(form->Memo->Lines(), report);
    }

    void acceleratorBuildsTheReport()
    {
        Fill(5, {QStringLiteral("松鼠"), "1000", "1710", "50", "60"}, 3);
        // Alt+C is sent to the level edit. QTRY_COMPARE retries until the memo reaches 11 lines or
        // the timeout ends.
        QTest::keyClick(form->EdtDJ, Qt::Key_C, Qt::AltModifier);
        QTRY_COMPARE(form->Memo->Lines().size(), 11);
    }
};

// QTEST_MAIN creates the application and runs each private slot, calling init before and cleanup
// after every test function.
QTEST_MAIN(ReportPageTest)
#include "report_page_test.moc"
