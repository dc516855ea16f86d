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
// "合并题库" in the menu (the button "菜单" and the list's context menu) and a
// file dropped onto the window merge another bank (bank_merge_action.h).
//
// Its settings (place and size, pin, clipboard, hotkey) live in the QSettings
// it is given, under "lookup/".

#include "questionbank/store/question_lookup.h"

#include <QKeySequence>
#include <QWidget>
#include <memory>

class QCheckBox;
class QHBoxLayout;
class QKeySequenceEdit;
class QLabel;
class QLineEdit;
class QListView;
class QSettings;
class QToolButton;

namespace platform {
class GlobalHotkey;
namespace db {
class Connection;
}
} // namespace platform
namespace questionbank {

class BankMergeAction;
class HotkeySetting;
class LookupResultModel;
class ResultEditing;
class TFormAdd;

class LookupWindow : public QWidget {
    Q_OBJECT
public:
    static const QKeySequence kDefaultHotkey; // Ctrl+Alt+F

    // `settings` outlives the window.
    LookupWindow(platform::db::Connection &connection, QSettings &settings, QWidget *parent = nullptr);
    ~LookupWindow() override;

    // Shows the window above the others, active, with the focus in the
    // search box and its text selected, so that typing replaces it (the
    // hotkey, the button "速查" and `orvalin --lookup` come here).
    void ShowForTyping();
    // Puts `text` into the search box, looks it up and shows the window with
    // the results, the best one selected (a copied text comes here).
    void LookUpText(const QString &text);
    // The same for a text read off the screen, with its start (the question,
    // not the options at its end) in view; `note` goes into the status line
    // when the lookup itself has nothing to say there.
    void LookUpTextRead(const QString &text, const QString &note);
    // Shows `text` in the status line under the results.
    void Say(const QString &text);

    // Registers `keys` as the global hotkey and remembers it; false when it
    // cannot be registered (the window says why).
    bool SetHotkey(const QKeySequence &keys);
    platform::GlobalHotkey *Hotkey() const { return hotkey_; }

    // Adds a control of another feature to the row at the bottom.
    void AddTool(QWidget *tool);

    // The form "修改题目" opens (created after this window).
    void SetEditForm(TFormAdd *form);

    // Copies the selected answer, or the first one, to the clipboard; false
    // when there is no result.
    bool CopySelectedAnswer();

signals:
    // Questions were corrected, deleted, put back or merged in here.
    void QuestionsChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // ---- handlers ----
    void SearchBoxChange(QObject *Sender);
    void PinButtonToggle(QObject *Sender);
    void FollowClipboardToggle(QObject *Sender);
    void HotkeyEditFinished(QObject *Sender);
    void ClipboardChange(QObject *Sender);

    void BuildControls();
    void RestoreSettings();
    void SaveGeometry();
    void ApplyPin(bool pinned);
    void MoveSelection(int step);
    void ShowHotkeyState();
    void BuildBankCare();
    // Looks the text up again after a change of the bank and selects line
    // `line` (or the last one).
    void SearchAgain(int line);

    // The controls, each with an object name of the same name; the merge
    // "BankMerge" and the results' model "Results" too.
    QLineEdit *SearchBox = nullptr;
    QToolButton *PinButton = nullptr;
    QListView *ResultList = nullptr;
    LookupResultModel *Results = nullptr;
    QCheckBox *FollowClipboard = nullptr;
    QLabel *HotkeyLabel = nullptr;
    QKeySequenceEdit *HotkeyEdit = nullptr;
    QLabel *StatusLine = nullptr;
    QToolButton *MenuButton = nullptr; // "菜单": "合并题库"
    ResultEditing *ResultEdit = nullptr;
    BankMergeAction *Merge = nullptr;

    platform::db::Connection &connection_;
    QSettings &settings_;
    platform::GlobalHotkey *hotkey_ = nullptr;
    std::unique_ptr<HotkeySetting> hotkeySetting_;
    QHBoxLayout *toolRow_ = nullptr;
    bool sizedByDefault_ = false; // no size remembered: fitted to the tool row when first shown
    // The text this window put on the clipboard, which following the
    // clipboard must not look up again.
    QString copiedByUs_;
};

} // namespace questionbank
