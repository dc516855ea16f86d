/*
 * Builds the growth-query page and answers its buttons and keys. The constructor lays out a
 * pet-class list, four labelled edits, three buttons and a read-only memo of update notes; a click
 * on the query button hands the list index and the four texts to RunGrowthQuery and shows its
 * message. Enter in each edit passes focus down the chain to the query button, and the reset
 * clears the edits. The thresholds are held by reference, so their current values are read at each
 * query.
 */
#include "growth/pages/growth_query_page.h"

#include "growth/growth_query.h"
#include "growth/pages/page_controls.h"
#include "platform/handler_guard.h"
#include "platform/key_press.h"
#include "platform/messages.h"
#include "platform/url_label.h"

namespace growth {

namespace {

using platform::MakeLabel;

// The index in this list is the category passed to ClassifyGrowth: entry 0 is the prompt the
// no-pet check rejects, entries 1..10 map to divisors 15..42, so "45级可携带" at index 5 divides by 12
// + 3 × 5 = 27.
const QStringList kPetClasses{
    QStringLiteral("请选择珍兽"),
    QStringLiteral("兔子/乌龟"),
    QStringLiteral("猴子/狗"),
    QStringLiteral("蜥蜴/松鼠/鹦鹉"),
    QStringLiteral("螳螂/鳄鱼/墨镜/企鹅"),
    QStringLiteral("45级可携带"),
    QStringLiteral("55级可携带"),
    QStringLiteral("65级可携带"),
    QStringLiteral("75级可携带"),
    QStringLiteral("85级可携带"),
    QStringLiteral("95级可携带"),
};

// The update notes; lines beginning a paragraph are indented with two
// ideographic spaces, and the signature is pushed right with them.
const QStringList kUpdateNotes{
    QStringLiteral("软件更新："),
    QStringLiteral("　　1.对部分查询数据更新."),
    QStringLiteral("　　2.重点更新了科举助手.科举助手添加了答案剥离功能.使用"),
    QStringLiteral("说明参见相关功能."),
    QStringLiteral("　　3.对于科举助手,选择的关键字不够精确导致题目偏多,现在"),
    QStringLiteral("已经有了解决方法,鼠标选中题目后,答案栏会自动选择答案.尽管"),
    QStringLiteral("有些题目和答案的序号对不上,但是不必担心,因为,他们的答案是"),
    QStringLiteral("一样的,不信你试试."),
    QStringLiteral("　　4.整理了数据库,去掉有些题目或者答案前难看的空格."),
    QStringLiteral("　　5.持续收集意见中.....详见\"更多帮助\"页面."),
    QStringLiteral("本软件首发于Vexa玩家之家论坛(bbs.vexafans.net),转载请注明."),
    QStringLiteral("　　　　　　　　　　　　　　　　　　——Orvalin 工作室"),
};

} // namespace

// The page keeps a reference to thresholds, so the GradeThresholds object must outlive it;
// drawLogo is moved on to the image button.
GrowthQueryPage::GrowthQueryPage(const GradeThresholds &thresholds,
                                 std::function<QPixmap(const QSize &)> drawLogo, QWidget *parent)
    : QWidget(parent), thresholds_(thresholds)
{
    BuildControls(std::move(drawLogo));
}

void GrowthQueryPage::BuildControls(std::function<QPixmap(const QSize &)> drawLogo)
{
    QWidget *page = this;
    using platform::colors::Green;
    using platform::colors::Navy;
    using platform::colors::Olive;
    using platform::colors::Purple;
    using platform::colors::Red;

    Label5 = MakeLabel(page, "Label5", QStringLiteral("该公式仅适用外/内攻宝宝"), Red, {201, 22, 169, 13});

    suiComboBox1 = Place(new platform::SkinComboBox(page), "suiComboBox1", QStringLiteral("suiComboBox1"),
                         {13, 16, 176, 21});
    suiComboBox1->addItems(kPetClasses);
    suiComboBox1->setCurrentIndex(0);

    Label1 = MakeLabel(page, "Label1", QStringLiteral("力量资质/灵气资质："), Green, {37, 58, 129, 13});
    EdtZZ = Place(new platform::SkinEdit(page), "EdtZZ", QStringLiteral("力量资质/灵气资质"), {171, 55, 164, 19});
    Label2 = MakeLabel(page, "Label2", QStringLiteral("外功攻击/内功攻击："), Purple, {37, 107, 129, 13});
    EdtGongji = Place(new platform::SkinEdit(page), "EdtGongji", QStringLiteral("外功攻击/内功攻击"),
                      {171, 104, 164, 19});
    Label3 = MakeLabel(page, "Label3", QStringLiteral("力量/灵气："), Olive, {84, 157, 71, 13});
    EdtLiliang = Place(new platform::SkinEdit(page), "EdtLiliang", QStringLiteral("力量/灵气"),
                       {171, 153, 164, 19});
    Label6 = MakeLabel(page, "Label6", QStringLiteral("珍兽等级："), Navy, {88, 207, 71, 13});
    EdtRank = Place(new platform::SkinEdit(page), "EdtRank", QStringLiteral("珍兽等级"), {171, 203, 164, 19});

    // The "&" marks the accelerator: Alt+Z queries, Alt+X resets.
    BtnFind = Place(new platform::SkinButton(QStringLiteral("开始查询 &Z"), page), "BtnFind",
                    QStringLiteral("开始查询 Z"), {36, 246, 80, 24});
    suiButton3 = Place(new platform::SkinButton(QStringLiteral("重置 &X"), page), "suiButton3",
                       QStringLiteral("重置 X"), {151, 246, 80, 24});
    // Only created and placed here; no click handler is bound to it in this file.
    suiButton1 = Place(new platform::SkinButton(QStringLiteral("查询不准点我"), page), "suiButton1",
                       QStringLiteral("查询不准点我"), {266, 246, 80, 24});

    suiMemo1 = Place(new platform::SkinMemo(page), "suiMemo1", QStringLiteral("suiMemo1"), {11, 282, 372, 199});
    suiMemo1->setReadOnly(true);
    suiMemo1->setTabChangesFocus(true);
    suiMemo1->setFont(platform::UiFont(11, true));
    suiMemo1->SetTextColor(Red);
    suiMemo1->SetLines(kUpdateNotes);

    suiImageButton1 = Place(new platform::ImageButton(page), "suiImageButton1",
                            QStringLiteral("suiImageButton1"), {335, 458, 44, 18});
    suiImageButton1->SetPicture(std::move(drawLogo));
    // Its rectangle, x 335..379 and y 458..476, lies inside the memo's 11..383 by 282..481, so it
    // is raised to stay visible over the memo.
    suiImageButton1->raise(); // over the memo's corner

    // The tab chain follows the layout down to the query button, then visits the third button,
    // memo and badge, and reaches the reset button last although it sits between the other two
    // buttons.
    QWidget::setTabOrder(suiComboBox1, EdtZZ);
    QWidget::setTabOrder(EdtZZ, EdtGongji);
    QWidget::setTabOrder(EdtGongji, EdtLiliang);
    QWidget::setTabOrder(EdtLiliang, EdtRank);
    QWidget::setTabOrder(EdtRank, BtnFind);
    QWidget::setTabOrder(BtnFind, suiButton1);
    QWidget::setTabOrder(suiButton1, suiMemo1);
    QWidget::setTabOrder(suiMemo1, suiImageButton1);
    QWidget::setTabOrder(suiImageButton1, suiButton3);

    platform::Bind(BtnFind, &QPushButton::clicked, this, &GrowthQueryPage::BtnFindClick);
    platform::Bind(suiButton3, &QPushButton::clicked, this, &GrowthQueryPage::suiButton3Click);
    platform::OnKeyPress(EdtZZ, [this](QObject *sender, QChar &key) { EdtZZKeyPress(sender, key); });
    platform::OnKeyPress(EdtGongji, [this](QObject *sender, QChar &key) { EdtGongjiKeyPress(sender, key); });
    platform::OnKeyPress(EdtLiliang, [this](QObject *sender, QChar &key) { EdtLiliangKeyPress(sender, key); });
    platform::OnKeyPress(EdtRank, [this](QObject *sender, QChar &key) { EdtRankKeyPress(sender, key); });
}

// Unlike the reset button, which leaves the pet list alone, this also returns the list to its
// prompt; the edits are cleared by calling that button's handler.
void GrowthQueryPage::Reset()
{
    suiComboBox1->setCurrentIndex(0);
    suiButton3Click(suiButton3);
}

void GrowthQueryPage::FocusFirstEdit()
{
    EdtZZ->setFocus();
}

// The message box appears for every outcome; focus returns to the first edit only after an answer,
// so after a failed check it stays where it was. A floating-point error raised by the arithmetic
// leaves this method before any box is shown.
void GrowthQueryPage::BtnFindClick(QObject *)
{
    const GrowthQueryOutcome outcome = RunGrowthQuery(
        thresholds_, {suiComboBox1->currentIndex(), EdtZZ->text(), EdtGongji->text(),
                     EdtLiliang->text(), EdtRank->text()});
    platform::ShowMessage(outcome.message);
    if (outcome.answered)
        EdtZZ->setFocus();
}

void GrowthQueryPage::suiButton3Click(QObject *)
{
    EdtZZ->clear();
    EdtGongji->clear();
    EdtLiliang->clear();
    EdtRank->clear();
}

namespace {

// Carriage return, the character an Enter key press gives.
constexpr QChar kEnter(13);

} // namespace

// Enter moves focus to the next edit; any other key is left alone, and Key itself is never
// modified.
void GrowthQueryPage::EdtZZKeyPress(QObject *, QChar &Key)
{
    if (Key == kEnter)
        EdtGongji->setFocus();
}

void GrowthQueryPage::EdtGongjiKeyPress(QObject *, QChar &Key)
{
    if (Key == kEnter)
        EdtLiliang->setFocus();
}

void GrowthQueryPage::EdtLiliangKeyPress(QObject *, QChar &Key)
{
    if (Key == kEnter)
        EdtRank->setFocus();
}

void GrowthQueryPage::EdtRankKeyPress(QObject *, QChar &Key)
{
    // The last edit hands focus to the query button rather than to another edit.
    if (Key == kEnter)
        BtnFind->setFocus();
}

} // namespace growth
