#include "questionbank/bank_care/result_editing.h"

#include "platform/handler_guard.h"
#include "platform/messages.h"
#include "questionbank/dialogs/Frmadd.h"
#include "questionbank/bank_care/result_list_actions.h"

#include <QAction>
#include <QWidget>

namespace questionbank {

namespace {

const QString kDeleteQuestion = QStringLiteral("确定删除这道题吗？");
const QStringList kDeleteButtons = {QStringLiteral("确定"), QStringLiteral("取消")};
const QString kUndoText = QStringLiteral("撤销删除");

} // namespace

ResultEditing::ResultEditing(platform::db::Connection &connection, const QList<QAbstractItemView *> &lists,
                             QWidget *window, LineRow lineRow)
    : QObject(window), window_(window), lineRow_(std::move(lineRow)),
      actions_(new ResultListActions(lists, this)), undo_(std::make_unique<DeletionUndo>(connection))
{
    connect(actions_, &ResultListActions::EditRequested, this,
            [this](int line) { platform::RunGuarded([&] { EditLine(line); }); });
    connect(actions_, &ResultListActions::DeleteRequested, this,
            [this](int line) { platform::RunGuarded([&] { DeleteLine(line); }); });
    // On the whole window; an edit box with the focus keeps Ctrl+Z for its
    // own text (a window may let it pass when the box has nothing to undo).
    undoAction_ = new QAction(kUndoText, this);
    undoAction_->setObjectName(QStringLiteral("UndoDelete"));
    undoAction_->setShortcut(QKeySequence::Undo);
    undoAction_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    undoAction_->setEnabled(false);
    window->addAction(undoAction_);
    actions_->AddMenuAction(undoAction_);
    connect(undoAction_, &QAction::triggered, this, [this] { platform::RunGuarded([this] { UndoDelete(); }); });
}

ResultEditing::~ResultEditing() = default;

void ResultEditing::EditLine(int line)
{
    const std::optional<StoredQuestion> shown = lineRow_(line);
    if (editForm_ == nullptr || !shown)
        return;
    editForm_->ShowModalToEdit(shown->id, shown->row, window_->window());
    emit Changed(line, false);
}

void ResultEditing::DeleteLine(int line)
{
    const std::optional<StoredQuestion> shown = lineRow_(line);
    if (!shown || platform::AskQuestion(kDeleteQuestion, kDeleteButtons) != 0)
        return;
    undo_->Delete(shown->id);
    undoAction_->setEnabled(CanUndo());
    emit Changed(line, true);
    emit Deleted();
}

void ResultEditing::UndoDelete()
{
    const bool undone = undo_->Undo();
    undoAction_->setEnabled(CanUndo());
    if (undone)
        emit Changed(-1, true);
}

bool ResultEditing::CanUndo() const
{
    return undo_->CanUndo();
}

} // namespace questionbank
