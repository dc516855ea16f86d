// The batch import dialog "批量导入": every line of the box becomes one row of
// t_faq, split at its first "+" into question and answer; all lines are
// stored together or, on an error, none is.
#include "questionbank/Frmdao.h"

#include "platform/db/query.h"
#include "platform/handler_guard.h"
#include "platform/messages.h"
#include "platform/tray.h"
#include "questionbank/import_memo.h"
#include "questionbank/store/question_lines.h"
#include "questionbank/store/batch_insert.h"


namespace {

// Window 559 × 411: the box on top, the note under it, the two buttons under
// the note.
constexpr QSize kWindowSize{559, 411};
constexpr QRect kMemo{24, 8, 503, 269};
constexpr QRect kLabel1{24, 284, 503, 16};
constexpr QRect kButton1{120, 312, 75, 25}; // 开始导入
constexpr QRect kButton2{360, 312, 75, 25}; // 关闭
constexpr int kGreyBorder = 6842472;

} // namespace

TFormDao::TFormDao(platform::db::Connection &connection, QWidget *parent)
    : platform::SkinWindow(platform::SkinStyle::WinXP, parent),
      ADOTemp(std::make_unique<platform::db::Query>(connection))
{
    setObjectName(QStringLiteral("FormDao"));
    SetCaption(QStringLiteral("批量导入"));
    SetTitleButtons(true, true, true);
    resize(kWindowSize);
    setMinimumWidth(150);

    // Each showing centres the dialog on the screen and resets it; coming
    // back from the tray is not a showing, so the box keeps its lines.
    SetShowHandler([this] {
        CentreOnScreen();
        FormShow(this);
    });

    QWidget *client = Client();
    Memo = new questionbank::ImportMemo(client);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setAccessibleName(QStringLiteral("Memo"));
    Memo->SetBorderColor(platform::BgrColor(kGreyBorder));
    // Never wraps: the lines imported are always the text's own lines.
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo->setTabChangesFocus(true);
    Memo->setGeometry(kMemo);

    Label1 = platform::MakeLabel(
        client, "Label1", QStringLiteral("注：格式为：题目+ 答案，题目和答案必须在同一行，题目和答案用 \" + \" 隔开"),
        platform::colors::Red, kLabel1);

    suiButton1 = new platform::SkinButton(QStringLiteral("开始导入"), client);
    suiButton1->setObjectName(QStringLiteral("suiButton1"));
    suiButton1->setGeometry(kButton1);
    suiButton2 = new platform::SkinButton(QStringLiteral("关闭"), client);
    suiButton2->setObjectName(QStringLiteral("suiButton2"));
    suiButton2->setGeometry(kButton2);

    QWidget::setTabOrder(Memo, suiButton1);
    QWidget::setTabOrder(suiButton1, suiButton2);

    platform::Bind(suiButton1, &QPushButton::clicked, this, &TFormDao::suiButton1Click);
    platform::Bind(suiButton2, &QPushButton::clicked, this, &TFormDao::suiButton2Click);
}

TFormDao::~TFormDao() = default;

void TFormDao::FormShow(QObject *)
{
    Memo->clear();
}

// "开始导入"
void TFormDao::suiButton1Click(QObject *)
{
    const QList<questionbank::QuestionRow> rows = questionbank::ParseQuestionLines(
        Memo->Text(), questionbank::LineWithoutPlus::AnswerOnly);
    if (rows.isEmpty()) {
        platform::ShowMessage(QStringLiteral("无可用数据导入"));
        return;
    }
    questionbank::InsertQuestionRows(*ADOTemp, rows);
    platform::ShowMessage(QStringLiteral("全部导入完毕。"));
    close();
}

// "关闭"
void TFormDao::suiButton2Click(QObject *)
{
    close();
}
