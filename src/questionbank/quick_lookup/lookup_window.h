#pragma once

// The quick-lookup window "速查": a small window that stays on top of other
// windows (the game's too, while "置顶" is on), with a search box and the
// ranked results of the forgiving lookup, each answer drawn large beside its
// question. Typing looks up at once; Up and Down move through the results;
// Enter copies the selected answer (the first one unless another is
// selected) to the clipboard; Esc hides the window. With "跟随剪贴板" on,
// any text copied while the window is shown is looked up. A global hotkey
// (Ctrl+Alt+F unless changed here) shows it from any program.
//
// Bank care: a result's context menu (and F2, Delete) corrects or deletes
// its question, Ctrl+Z puts the last deleted one back (result_editing.h);
// every change of the bank, here or elsewhere, looks the text up again;
// "合并题库" in the menu (the button "菜单" and the list's context menu) and a
// file dropped onto the window merge another bank (bank_merge_action.h).
//
// In play: a text read off the screen or copied while the game has the
// keyboard is looked up here too, and its best answer shown in the answer
// bubble over the game (answer_bubble.h), which the menu can turn off. The
// line above the list names the option to choose ("选 C：李渊") and marks a
// guess ("可能是"). The hotkey shows the window, and hides it when it is the
// window in front. A compact mode keeps only the search box and the best
// answer. When nothing is found, "把这道题加入题库" opens the add form with the
// text as its question.
//
// Its settings (the frame's place and the size, pin, clipboard, hotkey,
// bubble, compact mode) live in the QSettings it is given, under "lookup/";
// the place is saved whenever it changes.

#include "questionbank/quick_lookup/bubble_place.h"
#include "questionbank/store/question_lookup.h"

#include <QKeySequence>
#include <QRect>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QActionGroup;
class QCheckBox;
class QImage;
class QHBoxLayout;
class QPushButton;
class QTimer;
class QKeySequenceEdit;
class QLabel;
class QLineEdit;
class QListView;
class QSettings;
class QToolButton;

namespace platform {
class GlobalHotkey;
class PlaceHolder;
namespace db {
class Connection;
}
} // namespace platform
namespace questionbank {
class AnswerBubble;
class BankMergeAction;
class ClipboardFollower;
class HotkeySetting;
class LookupResultModel;
class ResultEditing;
class TFormAdd;

// A text to look up that came from outside the search box.
struct FoundText {
    QString text;
    // The option buttons a reader found, A to D in order (none: the options,
    // if any, are in `text`).
    QStringList optionTexts;
    // Where on the screen it was read, in Qt's global coordinates; empty for
    // a copied text.
    QRect screenArea;
    // Read off a picture (the screen or a copied picture), not typed or copied
    // as text: ranked with the shapes the recognizer confuses as near-equal.
    bool read = false;
};

class LookupWindow : public QWidget {
    Q_OBJECT
public:
    static const QKeySequence kDefaultHotkey; // Ctrl+Alt+F

    // `settings` outlives the window.
    LookupWindow(platform::db::Connection &connection, QSettings &settings, QWidget *parent = nullptr);
    ~LookupWindow() override;

    // Shows the window above the others, active, with the focus in the
    // search box and its text selected, so that typing replaces it (the
    // button "速查" and `orvalin --lookup` come here).
    void ShowForTyping();
    // Shows `line` in the status line below the tool row.
    void Say(const QString &line);
    QString StatusText() const;
    // What the search box holds now.
    QString SearchText() const;

    // Another feature's global key (the reading key): `problem` returns the
    // line saying why it does not work, or nothing when it does. The window
    // says such a problem wherever it says its own key's state.
    void AddKeyProblem(std::function<QString()> problem);
    // Says the state of the global keys now.
    void ShowHotkeyState();

    // The hotkey: hides the window when it is the active one, otherwise
    // shows it for typing.
    void ToggleForTyping();
    // Puts the text into the search box, looks it up and shows the window
    // with the results, the best one selected, without taking the keyboard
    // from another program that has it; then the answer bubble tells the
    // best answer over that program (text read off the screen or copied
    // comes here). The start of a long text stays in view.
    void LookUpFound(const FoundText &found);
    void LookUpText(const QString &text) { LookUpFound({text, {}, {}}); }
    // Of the question's candidates read off a panel, the one whose best
    // match in the bank is strongest (reading/question_choice.h).
    QString StrongestQuestion(const QStringList &candidates);

    // Registers `keys` as the global hotkey and remembers it; false when it
    // cannot be registered (the window says why).
    bool SetHotkey(const QKeySequence &keys);
    platform::GlobalHotkey *Hotkey() const { return hotkey_; }

    // Adds a control of another feature to the row at the bottom.
    void AddTool(QWidget *tool);

    // The form "修改题目" and "把这道题加入题库" open (created after this window).
    void SetEditForm(TFormAdd *form);

    // The answer bubble over the game, and whether it is shown.
    AnswerBubble *Bubble() const { return bubble_; }
    bool BubbleWanted() const;
    void SetBubbleWanted(bool wanted);
    void SetBubblePlace(BubblePlace place);

    // Just the search box and the best answer, for small screens.
    void SetCompact(bool compact);
    bool IsCompact() const { return compact_; }

    // Copies the selected answer, or the first one, to the clipboard; false
    // when there is no result.
    bool CopySelectedAnswer();

signals:
    // A picture was copied while the clipboard is followed (a screenshot
    // tool's copy): the reading controls read it.
    void PictureCopied(const QImage &picture);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // ---- handlers ----
    void SearchBoxChange(QObject *Sender);
    void PinButtonToggle(QObject *Sender);
    void FollowClipboardToggle(QObject *Sender);
    void FollowSelectionToggle(QObject *Sender);
    void HotkeyEditFinished(QObject *Sender);
    void AddQuestionClick(QObject *Sender);

    void BuildControls();
    void BuildMenu();
    void RestoreSettings();
    void RestorePlace();
    void SavePlace();
    void ApplyPin(bool pinned);
    void MoveSelection(int step);
    void BuildBankCare();
    // Looks the text up again after a change of the bank and selects line
    // `line` (or the last one).
    void SearchAgain(int line);
    // The line above the list and the best answer's look, after a lookup.
    void ShowBestAnswer();
    void PresentBubble(const QRect &readArea);
    void SetStatus(const QString &text);

    // The controls, each with an object name of the same name; the results'
    // model "Results", the merge "BankMerge" and the result editing
    // "ResultEdit" too.
    QLineEdit *SearchBox = nullptr;
    QToolButton *PinButton = nullptr;
    QListView *ResultList = nullptr;
    LookupResultModel *Results = nullptr;
    QCheckBox *FollowClipboard = nullptr;
    QLabel *HotkeyLabel = nullptr;
    QKeySequenceEdit *HotkeyEdit = nullptr;
    QLabel *StatusLine = nullptr;
    QToolButton *MenuButton = nullptr; // "菜单": "合并题库", the bubble, compact mode
    // "跟随鼠标选中的文字" in the menu, where the desktop has a mouse selection.
    QAction *FollowSelection = nullptr;
    ResultEditing *ResultEdit = nullptr;
    BankMergeAction *Merge = nullptr;

    platform::db::Connection &connection_;
    QSettings &settings_;
    platform::GlobalHotkey *hotkey_ = nullptr;
    std::unique_ptr<HotkeySetting> hotkeySetting_;
    QHBoxLayout *toolRow_ = nullptr;
    std::vector<std::function<QString()>> keyProblems_;
    ClipboardFollower *follower_ = nullptr;
    QWidget *toolBar_ = nullptr; // the tool row
    QWidget *statusRow_ = nullptr;
    QLabel *answerLine_ = nullptr; // "选 C：李渊" above the list
    QPushButton *addQuestion_ = nullptr; // "把这道题加入题库"
    QAction *bubbleAction_ = nullptr;
    QActionGroup *bubblePlaces_ = nullptr;
    QAction *compactAction_ = nullptr;
    AnswerBubble *bubble_ = nullptr;
    TFormAdd *addForm_ = nullptr;
    QTimer *placeSaving_ = nullptr;
    platform::PlaceHolder *placeHolder_ = nullptr;
    bool sizedByDefault_ = false; // no size remembered: fitted to the tool row when first shown
    // The frame's top left corner where the player left the window; it comes
    // back there each time it is shown.
    QPoint framePlace_;
    bool placeKnown_ = false;
    bool compact_ = false;
    bool shownByKey_ = false; // shown by the hotkey, not left since
    QSize fullSize_; // the size before compact mode
    // The option texts a reader found for the text in the search box.
    QString foundText_;
    QStringList foundOptions_;
    bool foundRead_ = false; // foundText_ was read off a picture
};

} // namespace questionbank
