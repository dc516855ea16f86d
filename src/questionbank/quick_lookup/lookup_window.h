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
class LookupResultModel;
class TFormAdd;

namespace platform {
class GlobalHotkey;
namespace db {
class Connection;
}
} // namespace platform
namespace questionbank {
class BankMergeAction;
class HotkeySetting;
class ResultEditing;
} // namespace questionbank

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
    // the results, the best one selected (text read off the screen comes here).
    void LookUpText(const QString &text);

    // Registers `keys` as the global hotkey and remembers it; false when it
    // cannot be registered (the window says why).
    bool SetHotkey(const QKeySequence &keys);
    platform::GlobalHotkey *Hotkey() const { return hotkey_; }

    // Adds a control of another feature to the row at the bottom.
    void AddTool(QWidget *tool);

    // The form "修改题目" opens (created after this window).
    void SetEditForm(TFormAdd *form);

    // The controls.
    QLineEdit *SearchBox = nullptr;
    QToolButton *PinButton = nullptr;
    QListView *ResultList = nullptr;
    LookupResultModel *Results = nullptr;
    QCheckBox *FollowClipboard = nullptr;
    QLabel *HotkeyLabel = nullptr;
    QKeySequenceEdit *HotkeyEdit = nullptr;
    QLabel *StatusLine = nullptr;
    QToolButton *MenuButton = nullptr; // "菜单": "合并题库"
    questionbank::ResultEditing *ResultEdit = nullptr;
    questionbank::BankMergeAction *Merge = nullptr;

    // ---- handlers ----
    void SearchBoxChange(QObject *Sender);
    void PinButtonToggle(QObject *Sender);
    void FollowClipboardToggle(QObject *Sender);
    void HotkeyEditFinished(QObject *Sender);
    void ClipboardChange(QObject *Sender);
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

    platform::db::Connection &connection_;
    QSettings &settings_;
    platform::GlobalHotkey *hotkey_ = nullptr;
    std::unique_ptr<questionbank::HotkeySetting> hotkeySetting_;
    QHBoxLayout *toolRow_ = nullptr;
    bool sizedByDefault_ = false; // no size remembered: fitted to the tool row when first shown
    // The text this window put on the clipboard, which following the
    // clipboard must not look up again.
    QString copiedByUs_;
};
