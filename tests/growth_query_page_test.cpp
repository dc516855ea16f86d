// The page "查询成长" through the real main window.
#include "app/Frmbaby.h"
#include "platform/messages.h"
#include "support/type_text.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using app::TFormBaby;

namespace {

// These four strings are the exact message-box texts, compared whole, and kResult is the prefix
// that only a query result carries.
const QString kEmptyMessage = QStringLiteral("资质、攻击、属性、等级不能为空，请检查后正确填写。");
const QString kNumberMessage = QStringLiteral("资质、攻击、属性、等级应为数字，请检查后正确填写。");
const QString kPetMessage = QStringLiteral("请选择所要查询的珍兽");
const QString kResult = QStringLiteral("你的珍兽成长为：");

} // namespace

class GrowthQueryPageTest : public QObject {
    Q_OBJECT

private:
    // Left empty so that the window's start-up finds no bank and shows its error box, which init()
    // then clears.
    QTemporaryDir noBank; // the window's bank folder: no bank in it
    // Created before the window in init() so that it also takes the box raised during construction
    // and ShowFirst(); boxes->shown() lists every box since the last clear().
    std::unique_ptr<platform::MessageRecorder> boxes;
    std::unique_ptr<TFormBaby> form;

    // Reads the four edits in the order aptitude, attack, strength, level, so the result can be
    // compared with the typed row or with QStringList(4), which is four empty strings.
    QStringList EditTexts() const
    {
        return {form->EdtZZ->text(), form->EdtGongji->text(), form->EdtLiliang->text(), form->EdtRank->text()};
    }

    // Picks the pet by combo index first, then types each field through TypeText rather than
    // setting the text directly.
    void Fill(int petClass, const QString &aptitude, const QString &attack, const QString &strength,
              const QString &level)
    {
        form->suiComboBox1->setCurrentIndex(petClass);
        TypeText(form->EdtZZ, aptitude);
        TypeText(form->EdtGongji, attack);
        TypeText(form->EdtLiliang, strength);
        TypeText(form->EdtRank, level);
    }

private slots:
    void init()
    {
        // The window's bank folder is empty: start-up shows an error box,
        // which the recorder takes.
        boxes = std::make_unique<platform::MessageRecorder>();
        form = std::make_unique<TFormBaby>(noBank.path());
        // ShowFirst() runs the window's first-display sequence rather than a plain show().
        form->ShowFirst();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        // Discards the start-up error box, so each test sees only the boxes its own actions raise.
        boxes->clear();
    }

    void cleanup()
    {
        // The window goes before the recorder, the reverse of the order in which init() created
        // them.
        form.reset();
        boxes.reset();
    }

    void startsEmptyOnThePrompt()
    {
        QCOMPARE(form->suiPageControl1->currentWidget(), form->suiTabSheet1);
        // Eleven entries: index 0 is the prompt entry and index 10 is the last carry level.
        QCOMPARE(form->suiComboBox1->count(), 11);
        QCOMPARE(form->suiComboBox1->currentText(), QStringLiteral("请选择珍兽"));
        QCOMPARE(form->suiComboBox1->itemText(10), QStringLiteral("95级可携带"));
        QCOMPARE(EditTexts(), QStringList(4));
        QCOMPARE(QApplication::focusWidget(), form->EdtZZ);
        QCOMPARE(form->suiMemo1->Lines().size(), 12);
        QCOMPARE(form->suiMemo1->Lines().at(9), QStringLiteral("　　5.持续收集意见中.....详见\"更多帮助\"页面."));
        QVERIFY(form->suiMemo1->isReadOnly());
    }

    // The checks in their order, then the result; a failed check changes nothing.
    void query_data()
    {
        QTest::addColumn<int>("petClass");
        QTest::addColumn<QString>("aptitude");
        QTest::addColumn<QString>("attack");
        QTest::addColumn<QString>("strength");
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("message");

        QTest::newRow("all empty, no pet") << 0 << "" << "" << "" << "" << kEmptyMessage;
        QTest::newRow("level empty") << 1 << "1000" << "1710" << "50" << "" << kEmptyMessage;
        // A single blank is not treated as empty, so this row gets past the empty check and fails
        // the number check.
        QTest::newRow("blanks are not empty") << 1 << " " << "1710" << "50" << "60" << kNumberMessage;
        // Index 0 is the prompt, so no pet is chosen, yet the number message wins because the
        // number check runs before the pet check.
        QTest::newRow("letters before the pet check") << 0 << "abc" << "1710" << "50" << "60" << kNumberMessage;
        QTest::newRow("attack 12.5") << 1 << "1000" << "12.5" << "50" << "60" << kNumberMessage;
        // 2147483648 is one past the largest 32-bit signed int, so the level is refused as a
        // number instead of wrapping.
        QTest::newRow("level beyond 32 bits") << 1 << "1000" << "1710" << "50" << "2147483648" << kNumberMessage;
        QTest::newRow("numbers fine, no pet") << 0 << "1000" << "1710" << "50" << "60" << kPetMessage;
        QTest::newRow("rabbit") << 1 << "1000" << "1710" << "50" << "60" << kResult + QStringLiteral("卓越");
        QTest::newRow("monkey") << 2 << "1000" << "1710" << "50" << "60" << kResult + QStringLiteral("普通");
        // Aptitude and strength may carry a decimal part, while attack may not, as the "attack
        // 12.5" row shows.
        QTest::newRow("decimal aptitude and strength")
            << 1 << "1500.5" << "2800" << "100.5" << "60" << kResult + QStringLiteral("卓越");
        QTest::newRow("above the ceiling")
            << 1 << "1000" << "2500" << "50" << "60" << kResult + QStringLiteral("填写数据有误，请核对后重新填写");
        // Full-width digits, a leading ideographic space and a trailing blank are read as the same
        // numbers as the rabbit row and give the same grade.
        QTest::newRow("full-width and blanks as typed by an input method")
            << 1 << QStringLiteral("１０００") << QStringLiteral("\u3000１７１０") << QStringLiteral("５０ ")
            << QStringLiteral("６０") << kResult + QStringLiteral("卓越");
    }

    void query()
    {
        QFETCH(int, petClass);
        QFETCH(QString, aptitude);
        QFETCH(QString, attack);
        QFETCH(QString, strength);
        QFETCH(QString, level);
        QFETCH(QString, message);

        Fill(petClass, aptitude, attack, strength, level);
        const QStringList typed = EditTexts();
        // Before the click, the edits hold exactly what was typed, full-width digits and blanks
        // included.
        QCOMPARE(typed, (QStringList{aptitude, attack, strength, level}));
        // Focus is put on the level edit first, so the click itself has to move the focus to the
        // query button.
        form->EdtRank->setFocus();

        QWidget *focusWhileShown = nullptr;
        // Records which widget has the focus at the moment the box appears, before it is
        // dismissed.
        boxes->onMessage = [&](const QString &) { focusWhileShown = QApplication::focusWidget(); };
        QTest::mouseClick(form->BtnFind, Qt::LeftButton);

        // One click shows exactly one box, whichever check fails.
        QCOMPARE(boxes->shown(), QStringList{message});
        // Neither a failed check nor a result rewrites the edits or the pet choice.
        QCOMPARE(EditTexts(), typed);
        QCOMPARE(form->suiComboBox1->currentIndex(), petClass);
        // Only a result message begins with kResult, which is how answered runs are told apart
        // from failed checks.
        const bool answered = message.startsWith(kResult);
        // The clicked button has the focus while the box is up; after a
        // result the focus goes back to the aptitude edit.
        QCOMPARE(focusWhileShown, form->BtnFind);
        // The cast gives both ternary branches one pointer type, since the edit and the button are
        // different widget classes.
        QCOMPARE(QApplication::focusWidget(), answered ? static_cast<QWidget *>(form->EdtZZ) : form->BtnFind);
    }

    void levelZeroShowsTheErrorBox()
    {
        // A level of 0 passes every check, so the division by zero itself surfaces as an error box
        // carrying the exception's text.
        Fill(1, QStringLiteral("1000"), QStringLiteral("1710"), QStringLiteral("50"), QStringLiteral("0"));
        QTest::mouseClick(form->BtnFind, Qt::LeftButton);
        QCOMPARE(boxes->shown(), QStringList{QStringLiteral("error: Floating point division by zero.")});
        QCOMPARE(EditTexts(), (QStringList{"1000", "1710", "50", "0"}));
        // On this error the focus stays on the button, as after a failed check, and does not move
        // to the aptitude edit.
        QCOMPARE(QApplication::focusWidget(), form->BtnFind); // not moved to EdtZZ
    }

    // Each Enter on an edit moves the focus to the next field instead of querying, and Enter on
    // the button presses it.
    void enterWalksTheFocusToTheQueryButtonAndQueries()
    {
        Fill(1, QStringLiteral("1000"), QStringLiteral("1710"), QStringLiteral("50"), QStringLiteral("60"));
        form->EdtZZ->setFocus();
        const QList<QWidget *> walk{form->EdtGongji, form->EdtLiliang, form->EdtRank, form->BtnFind};
        for (QWidget *next : walk) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        // Four Enters only walk the focus, and no box appears until the button is reached.
        QVERIFY(boxes->shown().isEmpty());
        // A fifth Enter presses the query button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The fifth Enter gives the same result and focus move as a mouse click on the button.
        QCOMPARE(boxes->shown(), QStringList{kResult + QStringLiteral("卓越")});
        QCOMPARE(QApplication::focusWidget(), form->EdtZZ);
    }

    void tabOrder()
    {
        // Starting from the combo, Tab visits eight stops in this order: the four edits, the query
        // button, the notes button, the memo and the reset button.
        form->suiComboBox1->setFocus();
        const QList<QWidget *> order{form->EdtZZ, form->EdtGongji, form->EdtLiliang, form->EdtRank,
                                     form->BtnFind, form->suiButton1, form->suiMemo1, form->suiButton3};
        for (QWidget *next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
    }

    void resetEmptiesTheEditsAndKeepsThePet()
    {
        Fill(3, QStringLiteral("1000"), QStringLiteral("1710"), QStringLiteral("50"), QStringLiteral("60"));
        form->EdtGongji->setFocus();
        // suiButton3 empties all four edits even though the focus is in one of them, keeps pet
        // index 3 and shows no box.
        QTest::mouseClick(form->suiButton3, Qt::LeftButton);
        QCOMPARE(EditTexts(), QStringList(4));
        QCOMPARE(form->suiComboBox1->currentIndex(), 3);
        QVERIFY(boxes->shown().isEmpty());
    }

    void acceleratorsQueryAndReset()
    {
        Fill(1, QStringLiteral("1000"), QStringLiteral("1710"), QStringLiteral("50"), QStringLiteral("60"));
        // An accelerator presses its button with a short animation.
        QTest::keyClick(form->EdtRank, Qt::Key_Z, Qt::AltModifier);
        QTRY_COMPARE(boxes->shown(), QStringList{kResult + QStringLiteral("卓越")});
        QTest::keyClick(form->EdtZZ, Qt::Key_X, Qt::AltModifier);
        QTRY_COMPARE(EditTexts(), QStringList(4));
        // The reset done through its accelerator also leaves the pet selection at index 1.
        QCOMPARE(form->suiComboBox1->currentIndex(), 1);
    }

    void notesButtonShowsTheNotesPage()
    {
        QTest::mouseClick(form->suiButton1, Qt::LeftButton);
        // The notes button switches the page control to suiTabSheet3.
        QCOMPARE(form->suiPageControl1->currentWidget(), form->suiTabSheet3);
    }
};

QTEST_MAIN(GrowthQueryPageTest)
#include "growth_query_page_test.moc"
