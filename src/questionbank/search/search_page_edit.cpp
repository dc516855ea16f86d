// Page "科举助手": correcting and deleting the questions a search listed,
// putting a deleted one back with Ctrl+Z (result_editing.h), and the count
// under the lists, which follows every change of the bank.
#include "app/Frmbaby.h"

#include "platform/handler_guard.h"
#include "questionbank/bank_care/result_editing.h"
#include "questionbank/search/search_filler.h"
#include "questionbank/search/search_result_model.h"
#include "questionbank/store/question_search.h"

#include <QItemSelectionModel>

namespace {

const QString kCountPrefix = QStringLiteral("目前该题库中存有题目：");
const QString kCountSuffix = QStringLiteral("条");

} // namespace

void TFormBaby::BuildResultEditing()
{
    // Line k of both lists shows row SearchFill->Ids()[k].
    auto lineRow = [this](int line) -> std::optional<questionbank::StoredQuestion> {
        if (line < 0 || line >= SearchFill->Ids().size())
            return std::nullopt;
        return questionbank::StoredQuestion{
            SearchFill->Ids().at(line), {QuestionLines->Texts().value(line), AnswerLines->Texts().value(line)}};
    };
    ResultEdit = new questionbank::ResultEditing(*ADOConnection1, {MemoQuestion, MemoAnswer}, suiTabSheet4,
                                                    lineRow);
    connect(ResultEdit, &questionbank::ResultEditing::Changed, this, [this](int line, bool countChanged) {
        platform::RunGuarded([&] {
            SearchAgain(line >= 0 ? line : MemoQuestion->currentIndex().row());
            if (countChanged)
                RefreshQuestionCount();
        });
    });
}

void TFormBaby::RefreshQuestionCount()
{
    const int count = questionbank::CountQuestions(*ADOTemp);
    LabNum->setText(kCountPrefix + QString::number(count) + kCountSuffix);
}

void TFormBaby::SearchAgain(int line)
{
    EdtFoundChange(EdtFound);
    auto choose = [this, line, keyword = EdtFound->text()] {
        const int lines = QuestionLines->rowCount();
        if (lines == 0 || EdtFound->text() != keyword)
            return;
        const QModelIndex index = QuestionLines->index(qBound(0, line, lines - 1));
        MemoQuestion->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        MemoQuestion->scrollTo(index);
    };
    // A line beyond the first screen of a large result is chosen when the
    // rest of the result has arrived.
    if (SearchFill->Busy() && line >= QuestionLines->rowCount()) {
        connect(SearchFill, &questionbank::SearchFiller::Completed, this, choose,
                Qt::SingleShotConnection);
        return;
    }
    choose();
}
