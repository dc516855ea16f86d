/*
 * Gives each result list a right-click menu and the keys F2 and Delete, and turns each into an
 * EditRequested or DeleteRequested signal carrying a line number. The menu is built anew on every
 * right click from the actions held in added_, so actions added after the lists were attached
 * still appear.
 */
#include "questionbank/bank_care/result_list_actions.h"

#include <QAbstractItemView>
#include <QAction>
#include <QItemSelectionModel>
#include <QMenu>
#include <QShortcut>

namespace questionbank {

namespace {

// The line a key acts on: the selected one, or none.
int SelectedLine(const QAbstractItemView *list)
{
    const QItemSelectionModel *selection = list->selectionModel();
    if (selection == nullptr)
        return -1;
    // With several lines selected, the row of the first selected index is used. -1 tells the key
    // handler to do nothing.
    const QModelIndexList selected = selection->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

} // namespace

ResultListActions::ResultListActions(const QList<QAbstractItemView *> &lists, QObject *parent)
    : QObject(parent)
{
    for (QAbstractItemView *list : lists)
        Attach(list);
}

void ResultListActions::Attach(QAbstractItemView *list)
{
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this, [this, list](const QPoint &pos) {
        const QModelIndex index = list->indexAt(pos);
        if (!index.isValid()) {
            // With nothing under the mouse, a menu opens only when added actions exist, with line
            // -1.
            if (!added_.isEmpty())
                OpenMenu(list, -1, list->viewport()->mapToGlobal(pos));
            return;
        }
        // The line under the mouse becomes the selected one, as in any list.
        list->setCurrentIndex(index);
        OpenMenu(list, index.row(), list->viewport()->mapToGlobal(pos));
    });
    // `request` points at one of the two signals, which is emitted through `this->*request`.
    auto addKey = [this, list](const QKeySequence &key, void (ResultListActions::*request)(int)) {
        // A widget shortcut fires only while this list has the focus, so each list's keys act on
        // its own selected line.
        auto *shortcut = new QShortcut(key, list, nullptr, nullptr, Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, list, request] {
            const int line = SelectedLine(list);
            if (line >= 0)
                emit(this->*request)(line);
        });
    };
    addKey(QKeySequence(Qt::Key_F2), &ResultListActions::EditRequested);
    addKey(QKeySequence(Qt::Key_Delete), &ResultListActions::DeleteRequested);
}

void ResultListActions::AddMenuAction(QAction *action)
{
    added_.append(action);
}

QMenu *ResultListActions::OpenMenu(QAbstractItemView *list, int line, const QPoint &globalPos)
{
    // Parented to the list and deleted on close, so a menu dropped without a choice frees itself.
    auto *menu = new QMenu(list);
    menu->setObjectName(QStringLiteral("ResultLineMenu"));
    menu->setAccessibleName(QStringLiteral("题目菜单"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (line >= 0) {
        // Queued, so that the menu has closed before a dialog or a box opens.
        connect(menu->addAction(kEditQuestionText), &QAction::triggered, this,
                [this, line] { emit EditRequested(line); }, Qt::QueuedConnection);
        connect(menu->addAction(kDeleteQuestionText), &QAction::triggered, this,
                [this, line] { emit DeleteRequested(line); }, Qt::QueuedConnection);
        if (!added_.isEmpty())
            menu->addSeparator();
    }
    // For line -1 these added actions are the menu's only entries.
    menu->addActions(added_);
    menu->popup(globalPos);
    return menu;
}

} // namespace questionbank
