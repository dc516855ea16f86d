#pragma once

// Correcting and deleting the questions a result list shows, and putting
// deleted ones back, for every window that lists questions (the search
// page, the quick-lookup window): "修改题目" (F2) opens the add-question form
// on the line's row, "删除题目" (Delete) asks once and deletes it, and
// "撤销删除" (Ctrl+Z within the window, also in the lists' menu) puts the
// latest deleted row back. Each change is announced on the connection's
// change notice (platform/db/change_notice.h), which every window listing
// questions follows by searching again, keeping its selected line. A line
// whose row no longer holds the texts shown (changed or deleted elsewhere
// since it was listed) is neither corrected nor deleted: the lists are
// refreshed and the player is told.

#include "questionbank/store/bank_edit.h"

#include <QList>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>

class QAbstractItemView;
class QAction;
class QWidget;

namespace platform::db {
class Connection;
}

namespace questionbank {

class ResultListActions;
class TFormAdd;

// What "删除题目" asks: "确定删除这道题吗？", then the row's question and
// answer (a very long one cut), so that the player sees which row goes.
QString DeleteConfirmation(const QuestionRow &row);

class ResultEditing : public QObject {
    Q_OBJECT
public:
    // The stored row that line `line` of the lists shows, or none.
    using LineRow = std::function<std::optional<StoredQuestion>(int line)>;

    // Gives `lists` the menu and the keys and `window` (the page or window
    // holding them) the undo key; lives as long as `window`.
    ResultEditing(platform::db::Connection &connection, const QList<QAbstractItemView *> &lists,
                  QWidget *window, LineRow lineRow);
    ~ResultEditing() override;

    // The form "修改题目" opens (created after the windows that list).
    void SetEditForm(TFormAdd *form) { editForm_ = form; }
    // The lists' menu, for actions of the window's own.
    ResultListActions *Actions() const { return actions_; }
    // "撤销删除" (Ctrl+Z), enabled while a deleted row can be put back; for
    // the window's own menus too.
    QAction *UndoAction() const { return undoAction_; }

    // "修改题目": the form, above the window, filled with the line's row.
    void EditLine(int line);
    // "删除题目": asks once ("确定删除这道题吗？" with the question and its
    // answer), then deletes the line's row.
    void DeleteLine(int line);
    // Ctrl+Z: puts the latest deleted row back, if any.
    void UndoDelete();
    bool CanUndo() const;

signals:
    // A row was deleted (after the change was announced): the window may say
    // how to undo it.
    void Deleted();

private:
    // Makes line `line` the selected line of the lists, the one the lists
    // keep selected when they follow the change.
    void SelectLine(int line);

    platform::db::Connection &connection_;
    QList<QAbstractItemView *> lists_;
    QWidget *window_;
    LineRow lineRow_;
    ResultListActions *actions_;
    std::unique_ptr<DeletionUndo> undo_;
    QAction *undoAction_ = nullptr;
    TFormAdd *editForm_ = nullptr;
};

} // namespace questionbank
