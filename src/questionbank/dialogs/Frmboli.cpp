// The marked-question export dialog "剥离答案": lists every question holding
// the player's own marker as question+answer lines and saves the listing to
// a dated text file in the executable's directory.
#include "questionbank/dialogs/Frmboli.h"

#include "platform/db/query.h"
#include "platform/handler_guard.h"
#include "platform/messages.h"
#include "platform/tray.h"
#include "questionbank/dialogs/answer_export.h"
#include "questionbank/store/question_lines.h"

#include <QCoreApplication>
#include <QDir>

namespace {

// Window 692 × 548: instructions on top, one row of marker and buttons, the
// listing box filling the rest.
constexpr QSize kWindowSize{692, 548};
constexpr QRect kInstructions{16, 4, 649, 49};
constexpr QRect kLabel1{16, 64, 60, 16};
constexpr QRect kEdtBiaozhi{80, 60, 121, 21};
constexpr QRect kButton1{216, 58, 75, 25}; // 开始剥离
constexpr QRect kButton2{304, 58, 75, 25}; // 导出到Txt
constexpr QRect kButton3{392, 58, 75, 25}; // 关闭
constexpr QRect kMemo{16, 92, 649, 385};
constexpr int kGreyBorder = 6842472;
constexpr int kInstructionColour = 16711808;

const QString kWaitingLine = QStringLiteral("等待导出......");

const QStringList kInstructionLines = {
    QStringLiteral("使用说明:在输入特殊标志那里输入你添加其他游戏题目时在游戏题目中添加的\"独有\"的标志.然后点开始分离,程序即会将你"),
    QStringLiteral("存放在数据库中含有此类特殊标记的题目全部导出.待导出完毕后,点一下导出到Txt即可将导出的题目保存到文档里.如果要"),
    QStringLiteral("重新导入到本软件数据库,可使用导入中的批量导入即可.另外,Vexa本身题目你无法导出.^_^"),
};

// Questions containing the marker, without those ending in "T" (the game's
// own). The marker is bound, so quotes in it are plain text while "%" keeps
// its meaning in the pattern.
const QString kMarkedQuestions =
    QStringLiteral("select * from t_faq where question like ? and question not like '%T'");

platform::SkinButton *MakeButton(QWidget *parent, const char *name, const QString &caption, const QRect &geometry)
{
    auto *button = new platform::SkinButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    return button;
}

} // namespace

TFormBoli::TFormBoli(platform::db::Connection &connection, QWidget *mainWindow)
    : platform::SkinWindow(platform::SkinStyle::WinXP),
      ADOTemp(std::make_unique<platform::db::Query>(connection)), mainWindow_(mainWindow)
{
    ExportDirectory = [] { return QCoreApplication::applicationDirPath(); };
    Now = [] { return QDateTime::currentDateTime(); };

    setObjectName(QStringLiteral("FormBoli"));
    SetCaption(QStringLiteral("剥离答案"));
    SetTitleButtons(true, false, true);
    resize(kWindowSize);
    setMinimumWidth(150);

    // Each showing centres the dialog over the main window and resets it;
    // coming back from the tray is not a showing, so the boxes stay.
    SetShowHandler([this] {
        if (mainWindow_ != nullptr)
            CentreOver(mainWindow_);
        FormShow(this);
    });

    QWidget *client = Client();
    suiMemo1 = new platform::SkinMemo(client);
    suiMemo1->setObjectName(QStringLiteral("suiMemo1"));
    suiMemo1->setAccessibleName(QStringLiteral("suiMemo1"));
    suiMemo1->setReadOnly(true);
    suiMemo1->SetBorderColor(platform::BgrColor(kGreyBorder));
    suiMemo1->SetTextColor(platform::BgrColor(kInstructionColour));
    // The three lines as they stand, in the forms' small font, no scrolling.
    suiMemo1->setFont(platform::UiFont());
    suiMemo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    suiMemo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    suiMemo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    suiMemo1->SetLines(kInstructionLines);
    suiMemo1->setGeometry(kInstructions);

    Memo = new platform::SkinMemo(client);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setAccessibleName(QStringLiteral("Memo"));
    Memo->SetBorderColor(platform::BgrColor(kGreyBorder));
    Memo->setTabChangesFocus(true);
    Memo->setGeometry(kMemo);

    EdtBiaozhi = new platform::SkinEdit(client);
    EdtBiaozhi->setObjectName(QStringLiteral("EdtBiaozhi"));
    EdtBiaozhi->setAccessibleName(QStringLiteral("特殊标志"));
    EdtBiaozhi->SetBorderColor(platform::BgrColor(kGreyBorder));
    EdtBiaozhi->setGeometry(kEdtBiaozhi);

    suiButton1 = MakeButton(client, "suiButton1", QStringLiteral("开始剥离"), kButton1);
    suiButton2 = MakeButton(client, "suiButton2", QStringLiteral("导出到Txt"), kButton2);

    Label1 = platform::MakeLabel(client, "Label1", QStringLiteral("特殊标志:"), platform::colors::Red, kLabel1);
    Label1->setBuddy(EdtBiaozhi);

    suiButton3 = MakeButton(client, "suiButton3", QStringLiteral("关闭"), kButton3);

    suiMemo1->setTabChangesFocus(true);
    QWidget::setTabOrder(suiMemo1, Memo);
    QWidget::setTabOrder(Memo, EdtBiaozhi);
    QWidget::setTabOrder(EdtBiaozhi, suiButton1);
    QWidget::setTabOrder(suiButton1, suiButton2);
    QWidget::setTabOrder(suiButton2, suiButton3);

    platform::Bind(suiButton1, &QPushButton::clicked, this, &TFormBoli::suiButton1Click);
    platform::Bind(suiButton2, &QPushButton::clicked, this, &TFormBoli::suiButton2Click);
    platform::Bind(suiButton3, &QPushButton::clicked, this, &TFormBoli::suiButton3Click);
}

TFormBoli::~TFormBoli() = default;

void TFormBoli::FormShow(QObject *)
{
    EdtBiaozhi->clear();
    Memo->clear();
    Memo->AppendLine(kWaitingLine);
}

// "开始剥离": the marked questions as question+answer lines. No match leaves
// the listing as it was.
void TFormBoli::suiButton1Click(QObject *)
{
    platform::db::RunQuerySequence(*ADOTemp, kMarkedQuestions, {platform::db::LikeContaining(EdtBiaozhi->text())});
    if (ADOTemp->Eof()) {
        platform::ShowMessage(QStringLiteral("你似乎没有往数据里存放此类标记的题目"));
        return;
    }
    QStringList lines;
    for (ADOTemp->First(); !ADOTemp->Eof(); ADOTemp->Next()) {
        lines.append(questionbank::FormatQuestionLine(ADOTemp->FieldAsString(QStringLiteral("question")),
                                                      ADOTemp->FieldAsString(QStringLiteral("answer"))));
    }
    Memo->SetLines(lines);
}

// "导出到Txt": the listing box as it stands, to <yymmddhhmm>答案.txt beside
// the executable.
void TFormBoli::suiButton2Click(QObject *)
{
    // A file that cannot be written is the user's to retry, not an error of
    // the program: the dialog says so in its own words and keeps the listing.
    const QString path = questionbank::ExportFilePath(ExportDirectory(), questionbank::ExportFileName(Now()));
    if (!questionbank::WriteFileReplacing(path, questionbank::ExportFileBytes(Memo->Lines()))) {
        platform::ShowMessage(QStringLiteral("导出失败,重新尝试"));
        return;
    }
    platform::ShowMessage(QStringLiteral("导出成功.文档存放在") + QDir::toNativeSeparators(path));
}

// "关闭"
void TFormBoli::suiButton3Click(QObject *)
{
    close();
}

void TFormBoli::ShowModeless()
{
    if (isVisible()) {
        if (isMinimized())
            setWindowState(windowState() & ~Qt::WindowMinimized);
        raise();
        activateWindow();
        return;
    }
    show();
    raise();
    activateWindow();
}
