// Page "科举助手": correcting and deleting the questions a search listed,
// putting a deleted one back with Ctrl+Z, and the count under the lists,
// which follows every change of the bank.
#include "app/Frmbaby.h"

#include "platform/handler_guard.h"
#include "platform/messages.h"
#include "questionbank/Frmadd.h"
#include "questionbank/result_list_actions.h"
#include "questionbank/search_filler.h"
#include "questionbank/search_result_model.h"
#include "questionbank/store/bank_edit.h"
#include "questionbank/store/question_search.h"

#include <QItemSelectionModel>
#include <QShortcut>

namespace {

const QString kCountPrefix = QStringLiteral("目前该题库中存有题目：");
const QString kCountSuffix = QStringLiteral("条");

} // namespace

// Routes the edit and delete requests of both result lists, and the page-wide Ctrl+Z, to their
// handlers, each run inside platform::RunGuarded.
void TFormBaby::BuildResultEditing()
{
    deletionUndo_ = std::make_unique<questionbank::DeletionUndo>(*ADOConnection1);
    auto *actions = new questionbank::ResultListActions({MemoQuestion, MemoAnswer}, this);
    connect(actions, &questionbank::ResultListActions::EditRequested, this,
            [this](int line) { platform::RunGuarded([&] { EditResultLine(line); }); });
    connect(actions, &questionbank::ResultListActions::DeleteRequested, this,
            [this](int line) { platform::RunGuarded([&] { DeleteResultLine(line); }); });
    // On the whole page; the keyword edit keeps Ctrl+Z for its own text.
    auto *undo = new QShortcut(QKeySequence::Undo, suiTabSheet4, nullptr, nullptr,
                               Qt::WidgetWithChildrenShortcut);
    undo->setObjectName(QStringLiteral("UndoDelete"));
    connect(undo, &QShortcut::activated, this, [this] { platform::RunGuarded([this] { UndoDelete(); }); });
}

void TFormBaby::RefreshQuestionCount()
{
    // Called after a delete or an undo, since those change how many questions the bank holds. An
    // edit does not change the count.
    const int count = questionbank::CountQuestions(*ADOTemp);
    LabNum->setText(kCountPrefix + QString::number(count) + kCountSuffix);
}

void TFormBaby::SearchAgain(int line)
{
    EdtFoundChange(EdtFound);
    const int lines = QuestionLines->rowCount();
    if (lines == 0)
        return;
    const QModelIndex index = QuestionLines->index(qBound(0, line, lines - 1));
    MemoQuestion->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    MemoQuestion->scrollTo(index);
}

void TFormBaby::EditResultLine(int line)
{
    // Needs the add form and a line naming a row of the latest result, and does nothing otherwise.
    if (FormAdd == nullptr || line < 0 || line >= SearchFill->Ids().size())
        return;
    FormAdd->ShowModalToEdit(SearchFill->Ids().at(line),
                             {QuestionLines->Texts().value(line), AnswerLines->Texts().value(line)});
    // Runs after the modal edit closes, keeping the edited line selected.
    SearchAgain(line);
}

void TFormBaby::DeleteResultLine(int line)
{
    if (line < 0 || line >= SearchFill->Ids().size())
        return;
    // Index 0 is the first button offered; any other answer leaves the bank untouched.
    if (platform::AskQuestion(QStringLiteral("确定删除这道题吗？"), {QStringLiteral("确定"), QStringLiteral("取消")}) != 0)
        return;
    deletionUndo_->Delete(SearchFill->Ids().at(line));
    SearchAgain(line);
    RefreshQuestionCount();
}

void TFormBaby::UndoDelete()
{
    // With nothing remembered, neither the search nor the count is run again.
    if (!deletionUndo_->Undo())
        return;
    // The selection stays on the current line. When no line is current, -1 is clamped to the first
    // line.
    SearchAgain(MemoQuestion->currentIndex().row());
    RefreshQuestionCount();
}
