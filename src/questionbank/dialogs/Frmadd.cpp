// The add-question dialog "增加题库": one question (several lines allowed)
// and its answer per save; "批量导入" opens the batch import dialog.
#include "questionbank/dialogs/Frmadd.h"

#include "platform/db/change_notice.h"
#include "platform/db/query.h"
#include "platform/handler_guard.h"
#include "platform/messages.h"
#include "platform/tray.h"
#include "questionbank/store/batch_insert.h"
#include "questionbank/dialogs/Frmdao.h"
#include "questionbank/store/bank_edit.h"
#include "questionbank/store/duplicate_rows.h"

#include <QShortcut>

namespace questionbank {

namespace {

// Window 386 × 206; controls in the client area below the title bar.
constexpr QSize kWindowSize{386, 206};
constexpr QRect kLabel1{16, 12, 60, 16};
constexpr QRect kMemoQ{80, 8, 241, 53};
constexpr QRect kLabel2{16, 76, 60, 16};
constexpr QRect kEdtA{80, 72, 241, 21};
constexpr int kButtonTop = 120;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kButtonLeft[] = {16, 106, 196, 286}; // 批量导入, 保存并新建, 保存, 关闭

const QString kAddCaption = QStringLiteral("增加题库");
const QString kEditCaption = QStringLiteral("修改题目");
const QString kStoreAnyway = QStringLiteral("仍然保存");
const QString kSkipDuplicates = QStringLiteral("跳过重复");
const QString kDropChanges = QStringLiteral("题目或答案已经改动，关闭并放弃这些改动吗？");
const QString kDropText = QStringLiteral("放弃修改");
const QString kKeepEditing = QStringLiteral("继续编辑");

platform::SkinButton *MakeButton(QWidget *parent, const char *name, const QString &caption, int left)
{
    auto *button = new platform::SkinButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(left, kButtonTop, kButtonWidth, kButtonHeight);
    return button;
}

} // namespace

TFormAdd::TFormAdd(platform::db::Connection &connection, QWidget *mainWindow)
    : platform::SkinWindow(platform::SkinStyle::WinXP),
      ADOQuestion(std::make_unique<platform::db::Query>(connection)), mainWindow_(mainWindow)
{
    setObjectName(QStringLiteral("FormAdd"));
    SetCaption(kAddCaption);
    SetTitleButtons(true, true, true);
    resize(kWindowSize);
    setMinimumWidth(150);

    // Each showing centres the dialog over the main window and resets it;
    // coming back from the tray is not a showing, so the boxes stay.
    SetShowHandler([this] {
        if (QWidget *over = shownOver_ != nullptr ? shownOver_ : mainWindow_)
            CentreOver(over);
        FormShow(this);
    });

    QWidget *client = Client();
    Label1 = platform::MakeLabel(client, "Label1", QStringLiteral("输入题目："), platform::colors::Blue, kLabel1);
    MemoQ = new platform::SkinMemo(client);
    MemoQ->setObjectName(QStringLiteral("MemoQ"));
    MemoQ->setAccessibleName(QStringLiteral("输入题目"));
    MemoQ->SetBorderColor(platform::colors::Black);
    MemoQ->setGeometry(kMemoQ);
    Label2 = platform::MakeLabel(client, "Label2", QStringLiteral("输入答案："), platform::colors::Blue, kLabel2);
    EdtA = new platform::SkinEdit(client);
    EdtA->setObjectName(QStringLiteral("EdtA"));
    EdtA->setAccessibleName(QStringLiteral("输入答案"));
    EdtA->SetBorderColor(platform::colors::Black);
    EdtA->setGeometry(kEdtA);
    Label1->setBuddy(MemoQ);
    Label2->setBuddy(EdtA);

    suiButton4 = MakeButton(client, "suiButton4", QStringLiteral("批量导入"), kButtonLeft[0]);
    suiButton1 = MakeButton(client, "suiButton1", QStringLiteral("保存并新建"), kButtonLeft[1]);
    suiButton2 = MakeButton(client, "suiButton2", QStringLiteral("保存"), kButtonLeft[2]);
    suiButton3 = MakeButton(client, "suiButton3", QStringLiteral("关闭"), kButtonLeft[3]);

    // The memo takes Tab as a focus move, like the other boxes.
    MemoQ->setTabChangesFocus(true);
    QWidget::setTabOrder(MemoQ, EdtA);
    QWidget::setTabOrder(EdtA, suiButton4);
    QWidget::setTabOrder(suiButton4, suiButton1);
    QWidget::setTabOrder(suiButton1, suiButton2);
    QWidget::setTabOrder(suiButton2, suiButton3);

    platform::Bind(suiButton1, &QPushButton::clicked, this, &TFormAdd::suiButton1Click);
    platform::Bind(suiButton2, &QPushButton::clicked, this, &TFormAdd::suiButton2Click);
    platform::Bind(suiButton3, &QPushButton::clicked, this, &TFormAdd::suiButton3Click);
    platform::Bind(suiButton4, &QPushButton::clicked, this, &TFormAdd::suiButton4Click);

    // Esc anywhere in the form, as in any dialog.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this, nullptr, nullptr, Qt::WindowShortcut);
    escape->setObjectName(QStringLiteral("EscapeKey"));
    connect(escape, &QShortcut::activated, this, [this] { platform::RunGuarded([this] { EscapePress(); }); });
}

TFormAdd::~TFormAdd() = default;

void TFormAdd::SetImportDialog(TFormDao *formDao)
{
    FormDao = formDao;
    if (FormDao != nullptr)
        connect(FormDao, &TFormDao::QuestionsChanged, this, &TFormAdd::QuestionsChanged);
}

void TFormAdd::FormShow(QObject *)
{
    if (IsEditing()) {
        // The memo's lines are the question's lines, CR LF between them.
        MemoQ->setPlainText(QString(editedRow_.question).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        EdtA->setText(editedRow_.answer);
    } else {
        MemoQ->setPlainText(givenQuestion_);
        EdtA->clear();
    }
    shownQuestion_ = MemoQ->Text();
    shownAnswer_ = EdtA->text();
    // With the question given, the answer is what is left to type.
    if (IsEditing() || !givenQuestion_.isEmpty())
        EdtA->setFocus(Qt::OtherFocusReason);
    else
        MemoQ->setFocus(Qt::OtherFocusReason);
}

bool TFormAdd::Changed() const
{
    return MemoQ->Text() != shownQuestion_ || EdtA->text() != shownAnswer_;
}

void TFormAdd::EscapePress()
{
    if (Changed() && platform::AskQuestion(kDropChanges, {kDropText, kKeepEditing}, 1) != 0)
        return;
    close();
}

void TFormAdd::SetEditing(qint64 id)
{
    editedId_ = id;
    const bool editing = IsEditing();
    SetCaption(editing ? kEditCaption : kAddCaption);
    // A correction is one row: no batch import, no next question.
    suiButton4->setVisible(!editing);
    suiButton1->setVisible(!editing);
}

void TFormAdd::ShowModalToEdit(qint64 id, const QuestionRow &row, QWidget *over)
{
    if (isVisible())
        return;
    editedRow_ = row;
    SetEditing(id);
    ShowModalOver(over);
    SetEditing(0);
}

void TFormAdd::ShowModalToAdd(const QString &question, QWidget *over)
{
    if (isVisible())
        return;
    givenQuestion_ = question;
    ShowModalOver(over);
    givenQuestion_.clear();
}

void TFormAdd::ShowModalOver(QWidget *over)
{
    // Transient for the window it opens from, so that a window kept on top
    // of the others (the quick-lookup window) cannot hide it.
    QWidget *owner = Owner();
    if (over != nullptr)
        SetOwner(over);
    shownOver_ = over;
    ShowModal();
    shownOver_ = nullptr;
    SetOwner(owner);
}

bool TFormAdd::ConfirmNewQuestion(const QuestionRow &row)
{
    if (!MarkDuplicates(ADOQuestion->GetConnection(), {row}).value(0))
        return true;
    const int choice = platform::AskQuestion(QStringLiteral("题库中已有这道题（题目和答案都相同）。"),
                                             {kStoreAnyway, kSkipDuplicates});
    return choice == 0;
}

bool TFormAdd::SaveQuestion()
{
    const QString question = MemoQ->Text();
    const QString answer = EdtA->text();
    if (question.isEmpty() || answer.isEmpty()) {
        platform::ShowMessage(QStringLiteral("题目和答案必须填写"));
        return false;
    }
    platform::db::Connection &connection = ADOQuestion->GetConnection();
    if (IsEditing()) {
        // Only the row as the list showed it is corrected; the form keeps
        // the texts typed when it was changed or deleted elsewhere meanwhile.
        if (!UpdateShownQuestion(connection, {editedId_, editedRow_}, {question, answer})) {
            connection.Changes().Announce();
            platform::ShowMessage(ShownRowChangedMessage());
            return false;
        }
    } else {
        // A skipped duplicate counts as saved: the bank already holds it.
        if (!ConfirmNewQuestion({question, answer}))
            return true;
        RunAppendSequence(connection, question, answer);
    }
    connection.Changes().Announce();
    emit QuestionsChanged();
    return true;
}

// "保存并新建": saves, then empties both boxes for the next question.
void TFormAdd::suiButton1Click(QObject *)
{
    if (!SaveQuestion())
        return;
    MemoQ->clear();
    EdtA->clear();
    shownQuestion_.clear();
    shownAnswer_.clear();
}

// "保存": saves and closes; the boxes are emptied the next time it shows.
void TFormAdd::suiButton2Click(QObject *)
{
    if (SaveQuestion())
        close();
}

// "关闭"
void TFormAdd::suiButton3Click(QObject *)
{
    close();
}

// "批量导入": the import dialog, modal over this one.
void TFormAdd::suiButton4Click(QObject *)
{
    if (FormDao != nullptr)
        FormDao->ShowModal();
}

} // namespace questionbank
