#pragma once

// What a player can do to one line of a result list (the search page's two
// lists, the quick-lookup window's list): a context menu with "修改题目" and
// "删除题目", and the keys F2 and Delete for the selected line. The lists
// only ask; whoever owns the result does the work (result_editing.h). A
// window may add actions of its own to the menu, which then also opens on
// the list's empty space, with those actions only.

#include <QList>
#include <QObject>

class QAbstractItemView;
class QAction;
class QMenu;

namespace questionbank {

class ResultListActions : public QObject {
    Q_OBJECT
public:
    // Gives each of `lists` the menu and the keys; the object lives as long
    // as `parent`.
    ResultListActions(const QList<QAbstractItemView *> &lists, QObject *parent);

    // Adds `action` to every menu, below the line's two actions.
    void AddMenuAction(QAction *action);

    // The menu for line `line` of `list` (-1: the empty space, only the
    // added actions), as a right click opens it (shown with popup(), deleted
    // when it closes).
    QMenu *OpenMenu(QAbstractItemView *list, int line, const QPoint &globalPos);

signals:
    void EditRequested(int line);
    void DeleteRequested(int line);

private:
    void Attach(QAbstractItemView *list);

    QList<QAction *> added_;
};

inline const QString kEditQuestionText = QStringLiteral("修改题目");
inline const QString kDeleteQuestionText = QStringLiteral("删除题目");

} // namespace questionbank
