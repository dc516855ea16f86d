// The batch import dialog "批量导入": every line of the box becomes one row of
// t_faq, split at its first "+" into question and answer; all lines are
// stored together or, on an error, none is. Before storing, the player sees
// the lines that hold no "+" (they would become questions no search finds)
// and the lines the bank already holds, and may cancel or skip them.
#include "questionbank/dialogs/Frmdao.h"

#include "platform/db/change_notice.h"
#include "platform/db/query.h"
#include "platform/handler_guard.h"
#include "platform/messages.h"
#include "platform/tray.h"
#include "questionbank/dialogs/import_memo.h"
#include "questionbank/store/question_lines.h"
#include "questionbank/store/batch_insert.h"
#include "questionbank/store/duplicate_rows.h"

#include <QTextBlock>

namespace questionbank {

namespace {

// Window 559 × 411: the box on top, the note under it, the two buttons under
// the note.
constexpr QSize kWindowSize{559, 411};
constexpr QRect kMemo{24, 8, 503, 269};
constexpr QRect kLabel1{24, 284, 503, 16};
constexpr QRect kButton1{120, 312, 75, 25}; // 开始导入
constexpr QRect kButton2{360, 312, 75, 25}; // 关闭
constexpr int kGreyBorder = 6842472;
// The box about lines without "+" names at most this many line numbers.
constexpr int kNamedLines = 5;

const QString kImportAnyway = QStringLiteral("仍然导入");
const QString kCancel = QStringLiteral("取消");
const QString kSkipDuplicates = QStringLiteral("跳过重复");

// The numbers (from 1) of the lines that hold no "+", empty lines included.
QList<int> LinesWithoutPlus(const QStringList &lines)
{
    QList<int> numbers;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines.at(i).contains(QLatin1Char('+')))
            numbers.append(int(i + 1));
    }
    return numbers;
}

QString LinesWithoutPlusQuestion(const QList<int> &numbers)
{
    QStringList named;
    for (int i = 0; i < numbers.size() && i < kNamedLines; ++i)
        named.append(QString::number(numbers.at(i)));
    const QString more = numbers.size() > kNamedLines ? QStringLiteral("等") : QString();
    return QStringLiteral("有%1行没有“+”（第%2行%3）：这样的行会存成题目为空的题，搜索时找不到。\n"
                          "仍然导入吗？")
        .arg(numbers.size())
        .arg(named.join(QStringLiteral("、")), more);
}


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

    // Each showing centres the dialog over the window it opens from (on the
    // screen without one) and resets it; coming back from the tray is not a
    // showing, so the box keeps its lines.
    SetShowHandler([this] {
        CentreOver(Owner());
        FormShow(this);
    });

    QWidget *client = Client();
    Memo = new ImportMemo(client);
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
    const QString text = Memo->Text();
    const QStringList lines = SplitIntoLines(text);
    if (lines.isEmpty()) {
        platform::ShowMessage(QStringLiteral("无可用数据导入"));
        return;
    }
    const QList<int> withoutPlus = LinesWithoutPlus(lines);
    if (!withoutPlus.isEmpty()
        && platform::AskQuestion(LinesWithoutPlusQuestion(withoutPlus), {kImportAnyway, kCancel}) != 0) {
        PutCursorOnLine(withoutPlus.first());
        return;
    }
    QList<QuestionRow> rows = ParseQuestionLines(text, LineWithoutPlus::AnswerOnly);

    const QList<bool> duplicates = MarkDuplicates(ADOTemp->GetConnection(), rows);
    const int duplicateCount = CountMarked(duplicates);
    if (duplicateCount > 0) {
        const QString question = QStringLiteral("要导入的%1条中有%2条题库中已有（题目和答案都相同）。")
                                     .arg(rows.size())
                                     .arg(duplicateCount);
        if (platform::AskQuestion(question, {kImportAnyway, kSkipDuplicates}) == 1)
            rows = WithoutMarked(rows, duplicates);
    }
    InsertQuestionRows(ADOTemp->GetConnection(), rows);
    if (!rows.isEmpty()) {
        ADOTemp->GetConnection().Changes().Announce();
        emit QuestionsChanged();
    }
    platform::ShowMessage(QStringLiteral("全部导入完毕。"));
    close();
}

void TFormDao::PutCursorOnLine(int number)
{
    QTextCursor cursor(Memo->document()->findBlockByNumber(number - 1));
    Memo->setTextCursor(cursor);
    Memo->setFocus();
}

// "关闭"
void TFormDao::suiButton2Click(QObject *)
{
    close();
}

} // namespace questionbank
