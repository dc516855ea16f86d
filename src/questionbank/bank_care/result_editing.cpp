#include "questionbank/bank_care/result_editing.h"

#include "platform/handler_guard.h"
#include "platform/messages.h"
#include "questionbank/dialogs/Frmadd.h"
#include "questionbank/bank_care/result_list_actions.h"

#include <QShortcut>
#include <QWidget>

namespace questionbank {

namespace {

const QString kDeleteQuestion = QStringLiteral("确定删除这道题吗？");
const QStringList kDeleteButtons = {QStringLiteral("确定"), QStringLiteral("取消")};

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
    // own text.
    auto *undo = new QShortcut(QKeySequence::Undo, window, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    undo->setObjectName(QStringLiteral("UndoDelete"));
    connect(undo, &QShortcut::activated, this, [this] { platform::RunGuarded([this] { UndoDelete(); }); });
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
    emit Changed(line, true);
}

void ResultEditing::UndoDelete()
{
    if (undo_->Undo())
        emit Changed(-1, true);
}

} // namespace questionbank
