#pragma once

// The add-question dialog "增加题库": stores one question with its answer per
// save; its button "批量导入" opens the batch import dialog. The same form,
// captioned "修改题目", corrects one stored question. Esc closes it; when the
// boxes were changed, it asks once before their texts are dropped.

#include "platform/skin/skin.h"
#include "questionbank/store/bank_file.h"

#include <QLabel>
#include <memory>

namespace platform::db {
class Connection;
class Query;
}

namespace questionbank {

class TFormDao;

class TFormAdd : public platform::SkinWindow {
    Q_OBJECT
public:
    TFormAdd(platform::db::Connection &connection, QWidget *mainWindow);
    // The batch import dialog that "批量导入" opens (created after this one).
    // Its imports are reported as this dialog's QuestionsChanged.
    void SetImportDialog(TFormDao *formDao);
    ~TFormAdd() override;

    std::unique_ptr<platform::db::Query> ADOQuestion;
    QLabel *Label1 = nullptr;
    platform::SkinMemo *MemoQ = nullptr;
    QLabel *Label2 = nullptr;
    platform::SkinEdit *EdtA = nullptr;
    platform::SkinButton *suiButton4 = nullptr; // 批量导入
    platform::SkinButton *suiButton1 = nullptr; // 保存并新建
    platform::SkinButton *suiButton2 = nullptr; // 保存
    platform::SkinButton *suiButton3 = nullptr; // 关闭

    void FormShow(QObject *Sender);
    void suiButton1Click(QObject *Sender);
    void suiButton2Click(QObject *Sender);
    void suiButton3Click(QObject *Sender);
    void suiButton4Click(QObject *Sender);

    // Shows the form modally, captioned "修改题目", filled with `row`; "保存"
    // gives row `id` of the bank the texts of the boxes while the row still
    // holds `row` (otherwise it says that the row was changed or deleted
    // elsewhere, changes nothing and stays open). It stays above and
    // centres over `over` (the window it is opened from) when given, else
    // the main window. Returns when it closes; the next ShowModal() is the
    // add dialog again.
    void ShowModalToEdit(qint64 id, const QuestionRow &row, QWidget *over = nullptr);
    bool IsEditing() const { return editedId_ != 0; }
    // Shows the add dialog modally with `question` in its question box and
    // the focus in the answer box, above and centred over `over`.
    void ShowModalToAdd(const QString &question, QWidget *over);

    // Esc: closes the form, after asking once when its boxes were changed
    // ("放弃修改" closes, "继续编辑" keeps it open).
    void EscapePress();
    // Whether the boxes hold other texts than when the form was shown.
    bool Changed() const;

signals:
    // A save, a correction or an import stored something (announced on the
    // connection's change notice as well).
    void QuestionsChanged();

private:
    // The save both save buttons share: false (after the message) when a box
    // is empty, true once the row is stored.
    bool SaveQuestion();
    // Whether `row` is to be stored: true unless the bank holds it already
    // and the player chooses to skip it.
    bool ConfirmNewQuestion(const QuestionRow &row);
    void SetEditing(qint64 id);
    // Shows the form modally over `over` (when given), transient for it.
    void ShowModalOver(QWidget *over);

    TFormDao *FormDao = nullptr;
    QWidget *mainWindow_;
    QWidget *shownOver_ = nullptr; // the window a correction was opened from
    qint64 editedId_ = 0; // the row being corrected; 0 while adding
    QuestionRow editedRow_;
    QString givenQuestion_; // the question the add dialog opens with
    // The boxes' texts as the form showed them.
    QString shownQuestion_;
    QString shownAnswer_;
};

} // namespace questionbank
