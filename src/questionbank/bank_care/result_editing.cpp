#include "questionbank/bank_care/result_editing.h"

#include "platform/db/change_notice.h"
#include "platform/db/connection.h"
#include "platform/handler_guard.h"
#include "platform/messages.h"
#include "questionbank/dialogs/Frmadd.h"
#include "questionbank/bank_care/result_list_actions.h"

#include <QAbstractItemView>
#include <QAction>
#include <QWidget>

namespace questionbank {

namespace {

const QString kDeleteQuestion = QStringLiteral("确定删除这道题吗？");
// The question and its answer as the box names them; a very long one is cut.
const QString kDeleteNames = QStringLiteral("\n\n题目：%1\n答案：%2");
constexpr int kLongestNamed = 200;
const QStringList kDeleteButtons = {QStringLiteral("确定"), QStringLiteral("取消")};
const QString kUndoText = QStringLiteral("撤销删除");

QString Shortened(const QString &text)
{
    return text.size() <= kLongestNamed ? text : text.left(kLongestNamed) + QStringLiteral("……");
}

} // namespace

QString DeleteConfirmation(const QuestionRow &row)
{
    return kDeleteQuestion + kDeleteNames.arg(Shortened(row.question), Shortened(row.answer));
}

ResultEditing::ResultEditing(platform::db::Connection &connection, const QList<QAbstractItemView *> &lists,
                             QWidget *window, LineRow lineRow)
    : QObject(window), connection_(connection), lists_(lists), window_(window), lineRow_(std::move(lineRow)),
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
    SelectLine(line);
    // The form checks the row and announces the change when it saves.
    editForm_->ShowModalToEdit(shown->id, shown->row, window_->window());
}

void ResultEditing::DeleteLine(int line)
{
    const std::optional<StoredQuestion> shown = lineRow_(line);
    if (!shown)
        return;
    SelectLine(line);
    if (platform::AskQuestion(DeleteConfirmation(shown->row), kDeleteButtons) != 0)
        return;
    const bool deleted = undo_->Delete(*shown);
    undoAction_->setEnabled(CanUndo());
    // Refused or not, the lists show the bank as it is now.
    connection_.Changes().Announce();
    if (!deleted) {
        platform::ShowMessage(ShownRowChangedMessage());
        return;
    }
    emit Deleted();
}

void ResultEditing::UndoDelete()
{
    const bool undone = undo_->Undo();
    undoAction_->setEnabled(CanUndo());
    if (undone)
        connection_.Changes().Announce();
}

void ResultEditing::SelectLine(int line)
{
    for (QAbstractItemView *list : lists_) {
        if (list->model() != nullptr && list->currentIndex().row() != line)
            list->setCurrentIndex(list->model()->index(line, 0));
    }
}

bool ResultEditing::CanUndo() const
{
    return undo_->CanUndo();
}

} // namespace questionbank
