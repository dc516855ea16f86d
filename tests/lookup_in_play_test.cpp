// 速查 in play, offscreen: the answer bubble for a text found while another
// program has the keyboard (its content, the option named, a guess marked,
// turned off in the menu, gone at the next key or after a while, its place),
// the line above the list, the hotkey that shows and hides, compact mode,
// the status row that keeps its height, the minimum width, undo from the
// search box and the menus, "把这道题加入题库", and the place kept.
#include "app/app_windows.h"
#include "platform/messages.h"
#include "questionbank/bank_care/result_editing.h"
#include "questionbank/quick_lookup/answer_bubble.h"
#include "questionbank/quick_lookup/bubble_place.h"
#include "questionbank/quick_lookup/lookup_result_model.h"
#include "questionbank/quick_lookup/lookup_window.h"
#include "questionbank/quick_lookup/window_place.h"
#include "support/fake_hotkeys.h"
#include "support/search_support.h"
#include "support/type_text.h"
#include "support/when_shown.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using questionbank::BubblePlace;
using questionbank::QuestionRow;

namespace {

// Three of the four questions end in 开国皇帝是谁, so searching that phrase gives the three rows the
// tests count. 孙中山先生的故乡在哪个省 is the row reached through the clipboard and through the guess.
const QList<QuestionRow> kRows = {
    {"唐朝的开国皇帝是谁？", "李渊"},
    {"宋朝的开国皇帝是谁？", "赵匡胤"},
    {"明朝的开国皇帝是谁？", "朱元璋"},
    {"孙中山先生的故乡在哪个省？", "广东"},
};
// The read question is followed by lettered options, and 李渊 is option C. That is why the bubble
// headline and the answer line expect 选 C：李渊.
const QString kReadQuestion = QStringLiteral("唐朝的开国皇帝是谁？\nA.李世民 B.杨坚\nC.李渊 D.赵匡胤");

// The program's windows on a bank of kRows, settings of their own, a faked
// desktop for the hotkeys.
struct InPlay {
    // Members are built in declaration order and destroyed in reverse, so the faked desktop exists
    // before windows is built and outlives it; hotkeyShowsAndHides presses keys on it.
    FakeHotkeyDesktop desktop;
    // undoFromTheSearchBoxAndTheMenus sets its onQuestion callback so that every question asked
    // through the recorder gets a fixed reply.
    platform::MessageRecorder recorder;
    // A temporary bank filled with kRows; its Folder() is what CreateWindows is given.
    searchtest::TempBank bank{kRows};
    // Declared before windows, so the folder holding settings.ini is removed only after windows,
    // and the QSettings inside it, are destroyed.
    QTemporaryDir dir;
    AppWindows windows;
    // Borrowed from windows.FormLookup, so it is valid only while windows lives.
    LookupWindow *lookup = nullptr;

    InPlay()
    {
        // Installed before CreateWindows, so the windows built there can use it. Each InPlay
        // starts on a fresh file in its own temporary folder, which gives default choices such as
        // the bubble being on.
        windows.Settings = std::make_unique<QSettings>(dir.filePath("settings.ini"), QSettings::IniFormat);
        CreateWindows(windows, bank.Folder());
        lookup = windows.FormLookup.get();
    }
    questionbank::AnswerBubble *Bubble() const { return lookup->Bubble(); }
    // Returns an empty string both for a label that is missing and for one that is hidden.
    // Comparing with QString(), as done for BubbleGuess, therefore checks that the part is not
    // shown.
    QString BubbleText(const char *name) const
    {
        auto *label = Bubble()->findChild<QLabel *>(QString::fromLatin1(name));
        return label != nullptr && !label->isHidden() ? label->text() : QString();
    }
    QLabel *AnswerLine() const { return lookup->findChild<QLabel *>(QStringLiteral("AnswerLine")); }
    // Matches the exact action text in the menu of MenuButton and returns nullptr when nothing
    // matches; callers verify that before using the action.
    QAction *MenuAction(const QString &text) const
    {
        for (QAction *action : lookup->MenuButton->menu()->actions()) {
            if (action->text() == text)
                return action;
        }
        return nullptr;
    }
    // The game has the keyboard: no window of the program is active.
    void GameHasFocus()
    {
        // Activation is applied through events, so the QTRY below polls until no window of the
        // program is active.
        QApplication::setActiveWindow(nullptr);
        QTRY_VERIFY(QApplication::activeWindow() == nullptr);
    }
};

} // namespace

// Each slot with a _data suffix supplies the table rows for the slot of the same name without the
// suffix.
class LookupInPlayTest : public QObject {
    Q_OBJECT
private slots:
    void bubbleTellsTheAnswerOverTheGame();
    void noBubbleWhileTheWindowIsInFront();
    void bubbleCanBeTurnedOff();
    void copiedQuestionReachesTheBubble();
    void guessLooksLikeOne();
    void bubbleGoesAtTheNextKey();
    void bubbleFadesAfterAWhile();
    void bubblePlace_data();
    void bubblePlace();
    void hotkeyShowsAndHides();
    void compactModeKeepsTheBoxAndTheAnswer();
    void statusRowKeepsItsHeight();
    void minimumWidthKeepsControlsWhole();
    void undoFromTheSearchBoxAndTheMenus();
    void nothingFoundOffersToAddIt();
    void placeIsSavedWhenItChanges();
    void placeOffEveryScreen_data();
    void placeOffEveryScreen();
};

void LookupInPlayTest::bubbleTellsTheAnswerOverTheGame()
{
    InPlay p;
    p.GameHasFocus();
    // The argument is the text read, the options found separately (none here) and the screen
    // region read. This region ends at y 160, which is why the bubble top must be greater than 160
    // and its left edge stays at 100.
    p.lookup->LookUpFound({kReadQuestion, {}, QRect(100, 100, 300, 60)});
    QVERIFY(p.Bubble()->isVisible());
    QCOMPARE(p.BubbleText("BubbleHeadline"), QString("选 C：李渊"));
    QCOMPARE(p.BubbleText("BubbleQuestion"), QString("唐朝的开国皇帝是谁？"));
    QCOMPARE(p.BubbleText("BubbleGuess"), QString());
    // Near the region read: just below it.
    QCOMPARE(p.Bubble()->geometry().left(), 100);
    QVERIFY(p.Bubble()->geometry().top() > 160);
    // The bubble never takes the keyboard.
    QVERIFY(p.Bubble()->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    QVERIFY(p.Bubble()->windowFlags() & Qt::X11BypassWindowManagerHint);
    QVERIFY(p.Bubble()->testAttribute(Qt::WA_ShowWithoutActivating));
    // 速查 shows the whole list, the option named above it.
    QVERIFY(p.lookup->isVisible());
    // All three 开国皇帝 questions are listed. Only row 0, the best match, lacks the SecondaryRole
    // mark, as the two checks below require.
    QCOMPARE(p.lookup->Results->rowCount(), 3);
    QCOMPARE(p.AnswerLine()->text(), QString("选 C：李渊"));
    QVERIFY(!p.AnswerLine()->isHidden());
    QVERIFY(!p.lookup->Results->index(0).data(LookupResultModel::SecondaryRole).toBool());
    QVERIFY(p.lookup->Results->index(1).data(LookupResultModel::SecondaryRole).toBool());

    // Options a reader found as buttons name the option too.
    p.GameHasFocus();
    // Here the options arrive as a separate list instead of inside the text. 李渊 is the second
    // entry, so the letter named is B.
    p.lookup->LookUpFound({"唐朝的开国皇帝是谁？", {"杨坚", "李渊", "李世民", "赵匡胤"}, {}});
    QCOMPARE(p.BubbleText("BubbleHeadline"), QString("选 B：李渊"));
    // Typed text has no options: the line above the list goes.
    p.lookup->ShowForTyping();
    // Showing the window for typing hides any bubble still up.
    QVERIFY(p.Bubble()->isHidden());
    CommitText(p.lookup->SearchBox, "唐朝的开国");
    QVERIFY(p.AnswerLine()->isHidden());
}

void LookupInPlayTest::noBubbleWhileTheWindowIsInFront()
{
    InPlay p;
    p.lookup->ShowForTyping();
    QTRY_COMPARE(QApplication::activeWindow(), p.lookup);
    p.lookup->LookUpFound({kReadQuestion, {}, {}});
    QCOMPARE(p.lookup->Results->rowCount(), 3);
    QVERIFY(p.Bubble()->isHidden());
}

void LookupInPlayTest::bubbleCanBeTurnedOff()
{
    InPlay p;
    // Found by its menu text; the test fails early if the text does not match.
    QAction *bubble = p.MenuAction("在游戏上显示答案气泡");
    QVERIFY(bubble != nullptr);
    QVERIFY(bubble->isChecked()); // on unless turned off
    bubble->trigger();
    // Triggering the action stores the choice under lookup/bubble at once.
    QCOMPARE(p.windows.Settings->value("lookup/bubble").toBool(), false);
    p.GameHasFocus();
    p.lookup->LookUpFound({kReadQuestion, {}, {}});
    QVERIFY(p.Bubble()->isHidden());
    // With the bubble off, the answer line above the list still names the option.
    QCOMPARE(p.AnswerLine()->text(), QString("选 C：李渊"));

    // A second window built on the same connection and settings reads the stored choice back as
    // off.
    LookupWindow again(*p.windows.FormBaby->ADOConnection1, *p.windows.Settings);
    QVERIFY(!again.BubbleWanted());
}

void LookupInPlayTest::copiedQuestionReachesTheBubble()
{
    InPlay p;
    // Clipboard following is turned on before the game takes focus, so the copy below is read
    // while no program window is active. The copied text has no question mark and carries its
    // options inline, A.广东 being the answer.
    p.lookup->FollowClipboard->setChecked(true);
    p.lookup->ShowForTyping();
    p.GameHasFocus();
    QGuiApplication::clipboard()->setText("孙中山先生的故乡在哪个省 A.广东 B.浙江");
    QTRY_VERIFY(p.Bubble()->isVisible());
    QCOMPARE(p.BubbleText("BubbleHeadline"), QString("选 A：广东"));
}

void LookupInPlayTest::guessLooksLikeOne()
{
    InPlay p;
    p.GameHasFocus();
    // Shares a few characters with a stored question, not the question.
    p.lookup->LookUpFound({"孙中山先生最喜欢哪种水果", {}, {}});
    // The text only shares characters with 孙中山先生的故乡在哪个省. The result is therefore marked as a
    // guess, headed by the answer alone without a letter, and row 0 itself carries SecondaryRole.
    QVERIFY(p.lookup->Results->rowCount() > 0);
    QCOMPARE(p.BubbleText("BubbleGuess"), QString("可能是"));
    QCOMPARE(p.BubbleText("BubbleHeadline"), QString("广东"));
    QCOMPARE(p.AnswerLine()->text(), QString("可能是：广东"));
    QVERIFY(p.lookup->Results->index(0).data(LookupResultModel::SecondaryRole).toBool());
}

void LookupInPlayTest::bubbleGoesAtTheNextKey()
{
    questionbank::AnswerBubble bubble;
    platform::KeysDown keys;
    keys.set(37).set(64).set(41); // the hotkey, still held
    // The lambda captures keys by reference, so each later change to keys reaches the bubble the
    // next time it asks.
    bubble.SetKeySource([&] { return std::optional(keys); });
    bubble.Present({"李渊", "唐朝的开国皇帝是谁？", false}, BubblePlace::TopRight, {});
    QVERIFY(bubble.isVisible());
    // Releasing one of the held keys is not a new key; after 250 ms the bubble must still be up.
    keys.reset(41); // let go: no new key
    QTest::qWait(250);
    QVERIFY(bubble.isVisible());
    keys.reset();
    // Key 38 was not down when the bubble was presented, so it counts as the next key and the
    // bubble hides.
    keys.set(38); // the next key in the game
    QTRY_VERIFY(bubble.isHidden());
}

void LookupInPlayTest::bubbleFadesAfterAWhile()
{
    questionbank::AnswerBubble bubble;
    // The source reports nothing, so only the bubble's own timer can hide it. The timeout of
    // kShownMs plus 3000 ms leaves room for that timer to fire.
    bubble.SetKeySource([] { return std::nullopt; }); // a desktop that does not tell
    bubble.Present(questionbank::NothingFoundContent(), BubblePlace::BottomLeft, {});
    QVERIFY(bubble.isVisible());
    // Waits past the shown time, with margin, for the bubble to hide on its own.
    QTRY_VERIFY_WITH_TIMEOUT(bubble.isHidden(), questionbank::AnswerBubble::kShownMs + 3000);
}

void LookupInPlayTest::bubblePlace_data()
{
    // Worked numbers: the read region (100, 100, 300, 80) ends at y 180. An 8-pixel gap gives a
    // top of 188, and the left edge follows the region's left at 100.
    QTest::addColumn<int>("place");
    QTest::addColumn<QRect>("readArea");
    QTest::addColumn<QRect>("expected");
    // A bubble of 200 × 60 on a screen of 1280 × 800.
    QTest::newRow("below the region") << int(BubblePlace::NearReading) << QRect(100, 100, 300, 80)
                                      << QRect(100, 188, 200, 60);
    // Below is ruled out because 780 + 8 + 60 = 848 passes the screen's 800. The bubble goes above
    // instead: 700 − 8 − 60 = 632.
    QTest::newRow("above when no room below") << int(BubblePlace::NearReading) << QRect(100, 700, 300, 80)
                                              << QRect(100, 632, 200, 60);
    // Placed below at 140 + 8 = 148. Its left is pulled in to 1280 − 200 = 1080 so the 200-wide
    // bubble stays on the screen.
    QTest::newRow("kept on the screen at the right") << int(BubblePlace::NearReading) << QRect(1200, 100, 60, 40)
                                                     << QRect(1080, 148, 200, 60);
    // With an empty region it falls back to the top right corner with a 24-pixel margin: x = 1280
    // − 24 − 200 = 1056, y = 24.
    QTest::newRow("nothing read: top right") << int(BubblePlace::NearReading) << QRect() << QRect(1056, 24, 200, 60);
    QTest::newRow("top left") << int(BubblePlace::TopLeft) << QRect(100, 100, 300, 80) << QRect(24, 24, 200, 60);
    // Bottom corners use the same margin: y = 800 − 24 − 60 = 716.
    QTest::newRow("bottom right") << int(BubblePlace::BottomRight) << QRect() << QRect(1056, 716, 200, 60);
    QTest::newRow("bottom left") << int(BubblePlace::BottomLeft) << QRect() << QRect(24, 716, 200, 60);
}

void LookupInPlayTest::bubblePlace()
{
    QFETCH(int, place);
    QFETCH(QRect, readArea);
    QFETCH(QRect, expected);
    QCOMPARE(questionbank::PlaceBubble(QSize(200, 60), BubblePlace(place), readArea, QRect(0, 0, 1280, 800)),
             expected);
    // Every place must survive a round trip through its stored name.
    QCOMPARE(questionbank::BubblePlaceNamed(questionbank::BubblePlaceName(BubblePlace(place))), BubblePlace(place));
}

void LookupInPlayTest::hotkeyShowsAndHides()
{
    InPlay p;
    const QKeySequence hotkey(QStringLiteral("Ctrl+Alt+F"));
    // The test requires each press to report true.
    QVERIFY(p.desktop.Press(hotkey));
    // The first press shows the window and makes it active; the second press hides it.
    QTRY_COMPARE(QApplication::activeWindow(), p.lookup);
    QVERIFY(p.desktop.Press(hotkey));
    QTRY_VERIFY(p.lookup->isHidden());
    // Shown but behind another window: the key brings it forward, not away.
    p.lookup->show();
    // A plain widget stands in as the game taking focus while 速查 stays shown behind it.
    QWidget game;
    game.show();
    game.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &game);
    // Because the window was visible but not active, this press must bring it forward instead of
    // hiding it.
    QVERIFY(p.desktop.Press(hotkey));
    QVERIFY(p.lookup->isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), p.lookup);
}

void LookupInPlayTest::compactModeKeepsTheBoxAndTheAnswer()
{
    InPlay p;
    p.lookup->ShowForTyping();
    QVERIFY(QTest::qWaitForWindowExposed(p.lookup));
    // The full size is kept so that leaving compact mode can be checked to restore it exactly.
    const QSize full = p.lookup->size();
    QAction *compact = p.lookup->findChild<QAction *>(QStringLiteral("CompactAction"));
    QVERIFY(compact != nullptr);
    compact->trigger();
    QVERIFY(p.lookup->IsCompact());
    QVERIFY(p.lookup->ResultList->isHidden());
    // Accepts either an explicit hide or the box being unseen because a parent is hidden.
    QVERIFY(p.lookup->FollowClipboard->isHidden() || !p.lookup->FollowClipboard->isVisible());
    QVERIFY(!p.lookup->StatusLine->isVisible());
    QVERIFY(p.lookup->SearchBox->isVisible());
    QVERIFY(p.lookup->height() < full.height());
    CommitText(p.lookup->SearchBox, "宋朝的开国皇帝");
    // Typed text has no options, so the compact answer line holds only the answer, with no letter.
    QCOMPARE(p.AnswerLine()->text(), QString("赵匡胤"));
    QVERIFY(p.AnswerLine()->isVisible());
    QCOMPARE(p.windows.Settings->value("lookup/compact").toBool(), true);

    compact->trigger();
    QVERIFY(p.lookup->ResultList->isVisible());
    // Leaving compact mode brings back the exact full size, and the answer line hides again
    // because the list shows the answer.
    QCOMPARE(p.lookup->size(), full);
    QVERIFY(p.AnswerLine()->isHidden()); // the list tells it again
}

void LookupInPlayTest::statusRowKeepsItsHeight()
{
    InPlay p;
    p.lookup->ShowForTyping();
    QVERIFY(QTest::qWaitForWindowExposed(p.lookup));
    QWidget *toolRow = p.lookup->findChild<QWidget *>(QStringLiteral("ToolRow"));
    QVERIFY(toolRow != nullptr);
    const int y = toolRow->y();
    // An empty status, a short one and a long one must all leave ToolRow at the same y.
    for (const char *text : {"", "没有找到匹配的题目", "热键 Ctrl+Alt+F 无法注册，可能已被其他程序占用，请换一个组合键"}) {
        p.lookup->StatusLine->setText(QString::fromUtf8(text));
        QCoreApplication::processEvents();
        QCOMPARE(toolRow->y(), y);
    }
    // A search with no match adds a button next to the status line; the row below must still not
    // move.
    CommitText(p.lookup->SearchBox, "光合作用需要哪种气体"); // nothing found: a button beside the line
    QCoreApplication::processEvents();
    QCOMPARE(toolRow->y(), y);
}

void LookupInPlayTest::minimumWidthKeepsControlsWhole()
{
    InPlay p;
    p.lookup->ShowForTyping();
    QVERIFY(QTest::qWaitForWindowExposed(p.lookup));
    // Asks for a width of 100. The window must refuse to go that narrow, which the next check
    // confirms.
    p.lookup->resize(100, p.lookup->height());
    QCoreApplication::processEvents();
    QVERIFY(p.lookup->width() > 100);
    QWidget *toolRow = p.lookup->findChild<QWidget *>(QStringLiteral("ToolRow"));
    QList<QWidget *> controls;
    // Only direct children that are visible count as controls of the row.
    for (QWidget *child : toolRow->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->isVisible())
            controls << child;
    }
    QVERIFY(controls.size() >= 3);
    for (QWidget *control : controls) {
        // For every control: it is at least as wide as its minimum size hint, it lies inside the
        // row, and it overlaps no other control. Each pair is checked in both orders.
        QVERIFY2(control->width() >= control->minimumSizeHint().width(), qPrintable(control->objectName()));
        QVERIFY2(toolRow->rect().contains(control->geometry()), qPrintable(control->objectName()));
        for (QWidget *other : controls) {
            if (other != control)
                QVERIFY2(!control->geometry().intersects(other->geometry()),
                         qPrintable(control->objectName() + " / " + other->objectName()));
        }
    }
}

void LookupInPlayTest::undoFromTheSearchBoxAndTheMenus()
{
    InPlay p;
    p.recorder.onQuestion = [](const QString &, const QStringList &) { return QStringLiteral("确定"); };
    p.lookup->ShowForTyping();
    QVERIFY(QTest::qWaitForWindowExposed(p.lookup));
    // 开国皇帝 matches three rows, and the undo action starts disabled because nothing has been
    // deleted yet.
    p.lookup->LookUpText("开国皇帝");
    QCOMPARE(p.lookup->Results->rowCount(), 3);
    QAction *undo = p.MenuAction("撤销删除");
    QVERIFY(undo != nullptr);
    QVERIFY(!undo->isEnabled());

    // Deleting a row removes it from the results, shows the Ctrl+Z hint in the status line and
    // enables undo.
    p.lookup->ResultEdit->DeleteLine(0);
    QCOMPARE(p.lookup->Results->rowCount(), 2);
    QCOMPARE(p.lookup->StatusLine->text(), QString("已删除，Ctrl+Z 撤销"));
    QVERIFY(undo->isEnabled());
    // The list's menu offers it too.
    emit p.lookup->ResultList->customContextMenuRequested(QPoint(5, p.lookup->ResultList->viewport()->height() - 2));
    // The context menu opened near the list's lower edge must hold the very same QAction, so its
    // enabled state is shared with the main menu. It is closed afterwards so the key clicks below
    // reach the search box.
    auto *menu = p.lookup->ResultList->findChild<QMenu *>(QStringLiteral("ResultLineMenu"));
    QVERIFY(menu != nullptr);
    QVERIFY(menu->actions().contains(undo));
    menu->close();

    // The search box has nothing of its own to undo: Ctrl+Z puts the
    // question back.
    p.lookup->SearchBox->setFocus();
    // Waits until the search box really has focus, since the Ctrl+Z below is sent there.
    QTRY_COMPARE(QApplication::focusWidget(), p.lookup->SearchBox);
    // With nothing typed to undo, Ctrl+Z in the box undoes the deletion: three rows come back and
    // undo is disabled again.
    QTest::keyClick(p.lookup->SearchBox, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(p.lookup->Results->rowCount(), 3);
    QVERIFY(!undo->isEnabled());

    // Typing is undone first; the next Ctrl+Z puts the deleted question back.
    p.lookup->ResultEdit->DeleteLine(0);
    // After typing x, the first Ctrl+Z only removes the x; the deleted row stays gone.
    TypeText(p.lookup->SearchBox, "x");
    QTest::keyClick(p.lookup->SearchBox, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(p.lookup->SearchBox->text(), QString("开国皇帝"));
    QCOMPARE(p.lookup->Results->rowCount(), 2);
    // Empties the search box's own undo stack. After that, one more Ctrl+Z reaches the deletion
    // and brings the row back.
    while (p.lookup->SearchBox->isUndoAvailable())
        QTest::keyClick(p.lookup->SearchBox, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(p.lookup->SearchBox, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(p.lookup->Results->rowCount(), 3);
}

void LookupInPlayTest::nothingFoundOffersToAddIt()
{
    InPlay p;
    p.GameHasFocus();
    const QString read = QStringLiteral("光合作用需要哪种气体？");
    // A question with no match in the bank: no rows, the bubble says nothing was found, and the
    // add button appears.
    p.lookup->LookUpFound({read, {}, {}});
    QCOMPARE(p.lookup->Results->rowCount(), 0);
    QCOMPARE(p.BubbleText("BubbleHeadline"), QString("没有找到匹配的题目"));
    auto *add = p.lookup->findChild<QPushButton *>(QStringLiteral("AddQuestionButton"));
    QVERIFY(add != nullptr);
    QVERIFY(!add->isHidden());
    QCOMPARE(add->text(), QString("把这道题加入题库"));

    TFormAdd *form = p.windows.FormAdd.get();
    QString question;
    QWidget *focus = nullptr;
    QWidget *owner = nullptr;
    // The callback is registered before the click, because the click is what shows the form. It
    // records the question, focus and owner the form was given, fills in an answer and clicks
    // suiButton2.
    WhenShown(form, [&] {
        question = form->MemoQ->Text();
        focus = form->focusWidget();
        owner = form->Owner();
        form->EdtA->setText(QStringLiteral("二氧化碳"));
        form->suiButton2->click();
    });
    add->click();
    QCOMPARE(question, read);
    QCOMPARE(focus, form->EdtA);
    QCOMPARE(owner, p.lookup);
    QCOMPARE(form->Caption(), QString("增加题库"));
    // Stored, and found now.
    QCOMPARE(p.lookup->Results->rowCount(), 1);
    QVERIFY(add->isHidden());
}

void LookupInPlayTest::placeIsSavedWhenItChanges()
{
    InPlay p;
    p.lookup->ShowForTyping();
    QVERIFY(QTest::qWaitForWindowExposed(p.lookup));
    // The move alone must reach the settings; the QTRY waits for the save, and a second QSettings
    // on the same file must read the same place.
    p.lookup->move(210, 170);
    // Saved without a hide: a program killed now keeps it.
    QTRY_COMPARE(p.windows.Settings->value("lookup/framePlace").toPoint(), QPoint(210, 170));
    QSettings onDisk(p.windows.Settings->fileName(), QSettings::IniFormat);
    QCOMPARE(onDisk.value("lookup/framePlace").toPoint(), QPoint(210, 170));

    // After Esc and the hotkey, and in a new window on the same settings.
    QTest::keyClick(p.lookup->SearchBox, Qt::Key_Escape);
    // Esc in the search box hides the window, and ToggleForTyping shows it again at the saved
    // place.
    QVERIFY(p.lookup->isHidden());
    p.lookup->ToggleForTyping();
    QCOMPARE(p.lookup->frameGeometry().topLeft(), QPoint(210, 170));
    p.lookup->hide();
    // A new window given only the settings file opens at the same place.
    LookupWindow again(*p.windows.FormBaby->ADOConnection1, onDisk);
    again.ShowForTyping();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    QCOMPARE(again.frameGeometry().topLeft(), QPoint(210, 170));
}

void LookupInPlayTest::placeOffEveryScreen_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QPoint>("expected");
    // The screens are 1280×800 at the origin and 1024×768 to its right. Any frame judged not
    // visible falls back to the centre of the first screen: ((1280 − 400) / 2, (800 − 300) / 2) =
    // (440, 250).
    QTest::newRow("on the screen") << QRect(200, 100, 400, 300) << QPoint(200, 100);
    QTest::newRow("on the second screen") << QRect(1400, 100, 400, 300) << QPoint(1400, 100);
    // The frame runs past the bottom right corner, but its top edge at y 700 still lies on the
    // first screen, so it is kept.
    QTest::newRow("partly off, the top still there") << QRect(1100, 700, 400, 300) << QPoint(1100, 700);
    QTest::newRow("right of every screen") << QRect(3000, 100, 400, 300) << QPoint(440, 250);
    QTest::newRow("title bar above the screen") << QRect(200, -200, 400, 300) << QPoint(440, 250);
    // Only 5 pixels of the 400-wide frame reach the screen, which is not enough to keep it.
    QTest::newRow("only a sliver at the left") << QRect(-395, 100, 400, 300) << QPoint(440, 250);
}

void LookupInPlayTest::placeOffEveryScreen()
{
    QFETCH(QRect, frame);
    QFETCH(QPoint, expected);
    const QList<QRect> screens = {QRect(0, 0, 1280, 800), QRect(1280, 0, 1024, 768)};
    QCOMPARE(questionbank::VisibleFramePlace(frame, screens), expected);
}

QTEST_MAIN(LookupInPlayTest)
#include "lookup_in_play_test.moc"
