// The quick-lookup window "速查": the keyboard path (type, Down, Enter copies,
// Esc hides), following the clipboard, the pin, remembered settings, and the
// global hotkey through a faked desktop (registration, refusal, presses, a
// second hotkey beside it, a desktop without hotkeys).
#include "platform/db/connection.h"
#include "platform/hotkey/global_hotkey.h"
#include "platform/messages.h"
#include "questionbank/quick_lookup/lookup_result_model.h"
#include "questionbank/quick_lookup/lookup_window.h"
#include "questionbank/store/batch_insert.h"
#include "support/fake_hotkeys.h"
#include "support/search_support.h"
#include "support/type_text.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using questionbank::QuestionRow;

namespace {

const QList<QuestionRow> kRows = {
    {"唐朝的开国皇帝是谁？T", "李渊"},
    {"宋朝的开国皇帝是谁？T", "赵匡胤"},
    {"明朝的开国皇帝是谁？", "朱元璋"},
    {"孙中山先生的故乡在哪个省？", "广东"},
};

const QKeySequence kCtrlAltF(QStringLiteral("Ctrl+Alt+F"));

// A bank, settings of its own and a faked desktop, for one window (or two).
struct Fixture {
    Fixture() : bank(kRows), settings(dir.filePath("settings.ini"), QSettings::IniFormat)
    {
        // Opened in the body rather than the initializer list, because `connection` is declared
        // after `bank` and exists only once all the initializers have run.
        bank.Open(connection);
    }
    // Declared first so the temporary folder exists before `settings` opens its ini file inside
    // it, and is removed only after everything else is gone.
    QTemporaryDir dir;
    FakeHotkeyDesktop desktop; // outlives the windows
    searchtest::TempBank bank;
    platform::db::Connection connection;
    QSettings settings;
};

// Reads the answer role of the list's current index; with no current index the data is an invalid
// variant and the result is an empty string.
QString CurrentAnswer(const LookupWindow &window)
{
    return window.ResultList->currentIndex().data(LookupResultModel::AnswerRole).toString();
}

} // namespace

// Each slot builds its own Fixture, so no bank, settings or registered hotkey carries over from
// one test to the next.
class LookupWindowTest : public QObject {
    Q_OBJECT
private slots:
    void keyboardPath();
    void enterWithoutResultsCopiesNothing();
    void followsTheClipboardWhenAsked();
    void pinKeepsTheWindowOnTop();
    void settingsAreRemembered();
    void hotkeyShowsTheWindowReadyForTyping();
    void hotkeyChanges_data();
    void hotkeyChanges();
    void twoHotkeysAtOnce();
    void desktopWithoutHotkeys();
    void textFromAnotherFeature();
};

void LookupWindowTest::keyboardPath()
{
    Fixture f;
    LookupWindow window(f.connection, f.settings);
    window.ShowForTyping();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // QTRY_ rather than a plain compare, because focus can arrive only after further events have
    // been processed.
    QTRY_COMPARE(QApplication::focusWidget(), window.SearchBox);

    // The typed text mixes traditional forms, a wrong character and a half-width question mark,
    // yet the row asking about 宋朝 is expected first, so the lookup must tolerate all three.
    CommitText(window.SearchBox, "宋朝的開國黄帝是谁?");
    // Three rows rather than four: the three dynasty questions match, and the question about a
    // home province is not expected among them.
    QCOMPARE(window.Results->rowCount(), 3);
    QCOMPARE(CurrentAnswer(window), QString("赵匡胤")); // the best one selected

    // Down moves the selection while focus stays in the search box; the second answer is captured,
    // not hard-coded, because the order of the weaker matches is not pinned.
    QTest::keyClick(window.SearchBox, Qt::Key_Down);
    const QString second = CurrentAnswer(window);
    QVERIFY(second != "赵匡胤");
    // Return copies the current answer, and the status line is expected to echo what was copied.
    QTest::keyClick(window.SearchBox, Qt::Key_Return);
    QCOMPARE(QGuiApplication::clipboard()->text(), second);
    QVERIFY(window.StatusLine->text().contains(second));

    // Two Ups from the second row: the first returns to row 0, and the second must not wrap round
    // to the last row.
    QTest::keyClick(window.SearchBox, Qt::Key_Up);
    QTest::keyClick(window.SearchBox, Qt::Key_Up); // stays on the first
    // Key_Enter, the keypad key, is expected to copy just as Key_Return does.
    QTest::keyClick(window.SearchBox, Qt::Key_Enter);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("赵匡胤"));

    // Escape hides the window rather than destroying it, which is why isHidden is checked on the
    // same object.
    QTest::keyClick(window.SearchBox, Qt::Key_Escape);
    QVERIFY(window.isHidden());
}

void LookupWindowTest::enterWithoutResultsCopiesNothing()
{
    Fixture f;
    LookupWindow window(f.connection, f.settings);
    window.ShowForTyping();
    // The clipboard is seeded with a known value so that any copy made by the Return below would
    // show.
    QGuiApplication::clipboard()->setText("before");
    CommitText(window.SearchBox, "光合作用需要哪种气体");
    QCOMPARE(window.Results->rowCount(), 0);
    QCOMPARE(window.StatusLine->text(), QString("没有找到匹配的题目"));
    QTest::keyClick(window.SearchBox, Qt::Key_Return);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("before"));
    // Return with nothing to copy must also leave the window open.
    QVERIFY(window.isVisible());
}

void LookupWindowTest::followsTheClipboardWhenAsked()
{
    Fixture f;
    LookupWindow window(f.connection, f.settings);
    window.ShowForTyping();
    QClipboard *clipboard = QGuiApplication::clipboard();

    QVERIFY(!window.FollowClipboard->isChecked()); // off unless asked for
    clipboard->setText("明朝的开国皇帝是谁");
    // Delivers any pending clipboard-change notification before checking that the box stayed empty
    // while following is off.
    QCoreApplication::processEvents();
    QCOMPARE(window.SearchBox->text(), QString());

    window.FollowClipboard->setChecked(true);
    clipboard->setText("孙中山先生的故乡在哪个省");
    // QTRY_ because the box is filled only when the clipboard change reaches the window.
    QTRY_COMPARE(window.SearchBox->text(), QString("孙中山先生的故乡在哪个省"));
    QCOMPARE(CurrentAnswer(window), QString("广东"));

    // The answer the window copies itself is not looked up in turn.
    QVERIFY(window.CopySelectedAnswer());
    // CopySelectedAnswer returns true once it has put the current answer on the clipboard.
    QCOMPARE(clipboard->text(), QString("广东"));
    // Lets the change the window made itself come back through the event loop; the query must
    // survive it unchanged.
    QCoreApplication::processEvents();
    QCOMPARE(window.SearchBox->text(), QString("孙中山先生的故乡在哪个省"));

    // Nothing is looked up while the window is hidden.
    window.hide();
    // The change is delivered while the window is hidden and must be ignored.
    clipboard->setText("唐朝的开国皇帝是谁");
    QCoreApplication::processEvents();
    QCOMPARE(window.SearchBox->text(), QString("孙中山先生的故乡在哪个省"));
}

void LookupWindowTest::pinKeepsTheWindowOnTop()
{
    Fixture f;
    LookupWindow window(f.connection, f.settings);
    window.ShowForTyping();
    QVERIFY(window.PinButton->isChecked()); // on by default
    QVERIFY(window.windowFlags() & Qt::WindowStaysOnTopHint);
    // Clicking toggles the pin off, so the stay-on-top flag must go.
    window.PinButton->click();
    QVERIFY(!(window.windowFlags() & Qt::WindowStaysOnTopHint));
    QVERIFY(window.isVisible()); // changing the flag does not lose the window
    // The new state is written to "lookup/pinned" at once, without waiting for the window to
    // close.
    QCOMPARE(f.settings.value("lookup/pinned").toBool(), false);
}

// The inner scope destroys the first window before the second is made; the second must find
// everything the first stored, and the first window's hotkey must have been given up.
void LookupWindowTest::settingsAreRemembered()
{
    Fixture f;
    {
        LookupWindow window(f.connection, f.settings);
        // 360 by 240 is the size expected when the settings hold no size yet.
        QCOMPARE(window.size(), QSize(360, 240));
        window.ShowForTyping();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.resize(420, 300);
        window.PinButton->setChecked(false);
        window.FollowClipboard->setChecked(true);
        // SetHotkey returns true when the faked desktop accepted the combination.
        QVERIFY(window.SetHotkey(QKeySequence("Ctrl+Shift+L")));
        window.hide();
    }
    LookupWindow again(f.connection, f.settings);
    QCOMPARE(again.size(), QSize(420, 300));
    QVERIFY(!again.PinButton->isChecked());
    QVERIFY(!(again.windowFlags() & Qt::WindowStaysOnTopHint));
    QVERIFY(again.FollowClipboard->isChecked());
    QCOMPARE(again.HotkeyEdit->keySequence(), QKeySequence("Ctrl+Shift+L"));
    // Exactly one registration is held: the first window's Ctrl+Shift+L went away with it, and the
    // default was not registered beside the stored combination.
    QCOMPARE(f.desktop.Held(), QList<QKeySequence>({QKeySequence("Ctrl+Shift+L")}));
}

void LookupWindowTest::hotkeyShowsTheWindowReadyForTyping()
{
    Fixture f;
    LookupWindow window(f.connection, f.settings);
    // Constructing the window registers the default hotkey at once, before the window has ever
    // been shown.
    QCOMPARE(f.desktop.Held(), QList<QKeySequence>({kCtrlAltF})); // the default
    QVERIFY(window.StatusLine->text().contains("Ctrl+Alt+F"));
    QVERIFY(window.isHidden());

    // Text placed in the box before the press shows what the hotkey does to an earlier query.
    window.SearchBox->setText("唐朝");
    // Press returns true when some registration held that combination and was triggered.
    QVERIFY(f.desktop.Press(kCtrlAltF));
    QTRY_VERIFY(window.isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), window.SearchBox);
    QCOMPARE(window.SearchBox->selectedText(), QString("唐朝")); // typing replaces it
    QCOMPARE(window.SearchBox->cursorPosition(), 0); // the start of a long text in view
}

// Each row gives the combination typed, the one held afterwards, and a piece of the status line;
// in every refused row the default Ctrl+Alt+F stays held.
void LookupWindowTest::hotkeyChanges_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("held");   // what the program holds afterwards
    QTest::addColumn<QString>("status"); // part of the status line
    QTest::newRow("free combination") << "Ctrl+Alt+K" << "Ctrl+Alt+K" << "Ctrl+Alt+K";
    // Refused by the desktop itself, because the test marks Ctrl+Alt+T as taken by another
    // program.
    QTest::newRow("held by another program") << "Ctrl+Alt+T" << "Ctrl+Alt+F" << "无法注册";
    // Rejected before any registration, because the combination lacks a Ctrl, Alt or Win modifier.
    QTest::newRow("no Ctrl, Alt or Win") << "Shift+K" << "Ctrl+Alt+F" << "须包含";
    // Of a two-chord sequence, only the first chord is registered and stored.
    QTest::newRow("only the first of a sequence") << "Ctrl+Alt+J, K" << "Ctrl+Alt+J" << "Ctrl+Alt+J";
}

void LookupWindowTest::hotkeyChanges()
{
    QFETCH(QString, typed);
    QFETCH(QString, held);
    QFETCH(QString, status);
    Fixture f;
    // Set before the window is made, so the refusal applies to every registration the window
    // tries.
    f.desktop.takenByOthers = {QKeySequence("Ctrl+Alt+T")};
    LookupWindow window(f.connection, f.settings);
    window.HotkeyEdit->setKeySequence(QKeySequence(typed));
    // The test emits editingFinished itself, so the window handles the new sequence as it would
    // when the user finishes an edit.
    emit window.HotkeyEdit->editingFinished();
    QCOMPARE(f.desktop.Held(), QList<QKeySequence>({QKeySequence(held)}));
    // A refused combination is replaced in the edit by the one really held.
    QCOMPARE(window.HotkeyEdit->keySequence(), QKeySequence(held));
    QVERIFY2(window.StatusLine->text().contains(status), qPrintable(window.StatusLine->text()));
    // The stored value falls back to Ctrl+Alt+F when nothing was written, so a refused row passes
    // whether the old value was saved again or nothing was saved at all.
    QCOMPARE(f.settings.value("lookup/hotkey", "Ctrl+Alt+F").toString(), held);
    // The held combination must really work: pressing it shows the window.
    QVERIFY(f.desktop.Press(QKeySequence(held)));
    QTRY_VERIFY(window.isVisible());
}

void LookupWindowTest::twoHotkeysAtOnce()
{
    Fixture f;
    LookupWindow window(f.connection, f.settings);
    // A second GlobalHotkey on the same faked desktop; each press must reach only the registration
    // that owns the combination.
    platform::GlobalHotkey other;
    int otherPresses = 0;
    connect(&other, &platform::GlobalHotkey::activated, [&] { ++otherPresses; });
    QVERIFY(other.SetKeys(QKeySequence("Ctrl+Alt+R")));
    // Two entries: the window's default and Ctrl+Alt+R.
    QCOMPARE(f.desktop.Held().size(), 2);

    QVERIFY(f.desktop.Press(QKeySequence("Ctrl+Alt+R")));
    QCOMPARE(otherPresses, 1);
    QVERIFY(window.isHidden());
    QVERIFY(f.desktop.Press(kCtrlAltF));
    QTRY_VERIFY(window.isVisible());
    // Pressing the window's combination must not fire the other hotkey.
    QCOMPARE(otherPresses, 1);

    QVERIFY(other.SetKeys(QKeySequence())); // releases
    QCOMPARE(f.desktop.Held(), QList<QKeySequence>({kCtrlAltF}));
}

void LookupWindowTest::desktopWithoutHotkeys()
{
    Fixture f;
    // Set before construction, so the window finds no hotkey support from the start.
    f.desktop.available = false;
    LookupWindow window(f.connection, f.settings);
    QVERIFY(f.desktop.Held().isEmpty());
    // The edit is disabled because no combination can be registered; the status line instead names
    // the command-line way in.
    QVERIFY(!window.HotkeyEdit->isEnabled());
    QVERIFY(window.StatusLine->text().contains("orvalin --lookup"));
    window.ShowForTyping(); // the button and --lookup still work
    QTRY_COMPARE(QApplication::focusWidget(), window.SearchBox);
}

void LookupWindowTest::textFromAnotherFeature()
{
    Fixture f;
    LookupWindow window(f.connection, f.settings);
    // Text handed over by another feature carries the options after the question, yet the question
    // still finds its row; LookUpText also shows the window itself.
    window.LookUpText("明朝的开国皇帝是谁 A.朱元璋 B.朱棣");
    QVERIFY(window.isVisible());
    QCOMPARE(CurrentAnswer(window), QString("朱元璋"));
    // The same text again is looked up again: the bank may have changed.
    window.LookUpText("清朝的开国皇帝是谁");
    // Rows found for the 清朝 question before the bank gains it; the count is taken, not assumed.
    const int before = window.Results->rowCount();
    // Adds the row straight through the connection, without the window knowing.
    questionbank::RunAppendSequence(f.connection, "清朝的开国皇帝是谁", "皇太极");
    window.LookUpText("清朝的开国皇帝是谁");
    // One more row than before shows that a repeated text is looked up again rather than answered
    // from the previous result.
    QCOMPARE(window.Results->rowCount(), before + 1);
    QCOMPARE(CurrentAnswer(window), QString("皇太极"));
}

QTEST_MAIN(LookupWindowTest)
#include "lookup_window_test.moc"
