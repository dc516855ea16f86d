// Pages "查询必知", "关注灾区" and "更多帮助": fixed texts, links and the
// relief page's web view. Geometry is in page coordinates.
#include "app/Frmbaby.h"

#include "app/web_addresses.h"
#include "platform/skin/skin.h"
#include "platform/url_label.h"
#include "platform/webview/webview.h"

#include <QEvent>

namespace app {

namespace {

// ---- page "查询必知" ----

const QStringList kEventPetLines{
    QStringLiteral("由于某些宝宝是属于Vexa官方做活动时临时宝宝，在活动后会断"),
    QStringLiteral("源，所以，本人不作收录，经过本人测试，现在将部分宝宝查询方"),
    QStringLiteral("法告诉各位："),
    QStringLiteral("★5级玉兔按螳螂查询。"),
    QStringLiteral("★65的龙和65神企鹅按照75可携带等级查询。"),
};

// Each string is one memo line, broken by hand in the middle of a sentence.
const QStringList kSpecialPetLines{
    QStringLiteral("游戏里存在内攻宝宝和外攻宝宝。目前，查询器主要是针对这俩类"),
    QStringLiteral("宝宝查询。至于某些玩家来信问如何查询血宝宝，其实看血宝宝是"),
    QStringLiteral("什么攻击类型即可，比如犀牛按外攻和力量查询。还有一种特殊宝"),
    QStringLiteral("宝：平衡性的。这样的宝宝可以针对其特性来，比如大象在官方的"),
    QStringLiteral("描述中是平均偏力量型的，因此，我们可以根据外攻和力量来查询"),
    QStringLiteral("大象，依次类推袋鼠等等，如果平均型宝宝是偏身法的，本软件则"),
    QStringLiteral("无法准确查询"),
};

// The empty QString entries give blank lines: one separates the causes from the suggestions, and
// one ends the list.
const QStringList kWrongResultLines{
    QStringLiteral("★没有选择相应的查询等级。"),
    QStringLiteral("★是否有准确填写数据。"),
    QStringLiteral("★宝宝在释放的状态下带有蛮力、法魂或者其他增加内攻/外攻状"),
    QStringLiteral("态"),
    QStringLiteral("★宝宝悟性过高也会影响查询。"),
    QStringLiteral("★没选对选择查询，比如选择65可携带查询神企鹅"),
    QString(),
    QStringLiteral("∮查询建议∮："),
    QStringLiteral("★新出的宝宝大家可以尝试选择其可携带等级的范围上进行重新查"),
    QStringLiteral("询，这样一定程度上可以不过度依赖查询器的更新。"),
    QStringLiteral("★宝宝最好在宠物栏中进行查询。"),
    QStringLiteral("★查看成长数据，如果数据偏大，请检查你输入是否准确。"),
    QString(),
};

// ---- page "关注灾区" ----

constexpr int kBrowserHeight = 585;

// ---- page "更多帮助" ----

// Colour 2568670 (red 222, green 49, blue 39): the blog label and the tools' names.
const QColor kHeadingColor = platform::BgrColor(2568670);
// Colour 12854312 (red 40, green 36, blue 196): the descriptions.
const QColor kTextColor = platform::BgrColor(12854312);

// One row of a label table: the object name, the geometry in page coordinates, the colour, the
// weight, the font height in pixels and the text.
struct LabelDef {
    const char *name;
    QRect geometry;
    QColor color;
    bool bold;
    int pixelHeight;
    QString text;
};

// Passes a LabelDef row to platform::MakeLabel, turning its pixel height and weight into the UI
// font.
QLabel *MakeLabel(QWidget *page, const LabelDef &def)
{
    return platform::MakeLabel(page, def.name, def.text, def.color, def.geometry,
                               platform::UiFont(def.pixelHeight, def.bold));
}

// A link label sized to its address, like an auto-sized label.
platform::UrlLabel *MakeLink(QWidget *page, const char *name, QPoint topLeft, const char *address)
{
    auto *link = new platform::UrlLabel(QString::fromUtf8(address), page);
    link->setObjectName(QString::fromLatin1(name));
    // The width comes from the text's size hint and the height is fixed at 13, the same as the
    // 13-pixel label rows.
    link->setGeometry(QRect(topLeft, QSize(link->sizeHint().width(), 13)));
    return link;
}

platform::SkinMemo *MakeMemo(QWidget *page, const char *name, QRect geometry,
                             const QString &heading, const QStringList &lines)
{
    auto *memo = new platform::SkinMemo(page);
    memo->setObjectName(QString::fromLatin1(name));
    // The accessible name is the heading shown above the memo, so the memo can be told apart from
    // the others.
    memo->setAccessibleName(heading);
    memo->setGeometry(geometry);
    memo->setFont(platform::UiFont(11));
    memo->SetBorderColor(platform::colors::Black);
    memo->SetTextColor(platform::colors::Blue);
    memo->SetLines(lines);
    // Read-only, yet the text can be selected with mouse and keyboard and copied.
    memo->setReadOnly(true);
    // Selection by keyboard is added to selection by mouse.
    memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return memo;
}

// Keeps a widget as wide as its parent page, at a fixed height.
class FullWidth : public QObject {
public:
    // The filter is a child of the widget and is destroyed with it; the widget must already have a
    // parent page.
    FullWidth(QWidget *widget, int height) : QObject(widget), widget_(widget), height_(height)
    {
        // It watches the parent, because it is the page's resize that the widget has to follow.
        widget->parentWidget()->installEventFilter(this);
        // Fitting once here sets the width before any resize event comes.
        Fit();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == widget_->parentWidget() && event->type() == QEvent::Resize)
            Fit();
        // Returning false lets the resize go on to the page as usual.
        return false;
    }

private:
    // The widget is always at the page's top-left corner, and its width is read from the parent on
    // each call.
    void Fit() { widget_->setGeometry(0, 0, widget_->parentWidget()->width(), height_); }

    QWidget *widget_;
    int height_;
};

} // namespace

// Builds the notes tab: three red 16-pixel headings, each above a read-only memo. Each memo takes
// its heading's text as its accessible name, so every label is made before its memo.
void TFormBaby::BuildNotesPage()
{
    QWidget *page = suiTabSheet3;
    const QColor red = platform::colors::Red;
    Label14 = MakeLabel(page, {"Label14", {143, 8, 95, 20}, red, true, 16, QStringLiteral("活动宝宝")});
    suiMemo2 = MakeMemo(page, "suiMemo2", {17, 34, 361, 79}, Label14->text(), kEventPetLines);
    Label15 = MakeLabel(page, {"Label15", {143, 120, 105, 20}, red, true, 16, QStringLiteral("特殊宝宝")});
    suiMemo3 = MakeMemo(page, "suiMemo3", {17, 154, 361, 110}, Label15->text(), kSpecialPetLines);
    Label16 = MakeLabel(page,
                        {"Label16", {98, 277, 226, 20}, red, true, 16, QStringLiteral("查询不准可能原因如下")});
    suiMemo4 = MakeMemo(page, "suiMemo4", {16, 306, 362, 170}, Label16->text(), kWrongResultLines);
    // Tab order goes from top to bottom through the three memos.
    QWidget::setTabOrder(suiMemo2, suiMemo3);
    QWidget::setTabOrder(suiMemo3, suiMemo4);
}

// The web view takes the page's full width at 585 pixels high; the five labels sit below it at
// fixed positions from y 600 on.
void TFormBaby::BuildReliefPage()
{
    QWidget *page = suiTabSheet6;
    CppWebBrowser1 = new platform::WebView(page);
    CppWebBrowser1->setObjectName(QStringLiteral("CppWebBrowser1"));
    CppWebBrowser1->setAccessibleName(QStringLiteral("CppWebBrowser1"));
    // The FullWidth object is not stored anywhere; the web view owns it.
    new FullWidth(CppWebBrowser1, kBrowserHeight);

    const QColor olive = platform::colors::Olive;
    const LabelDef labels[] = {
        {"Label41", {16, 600, 905, 13}, olive, false, 11,
         QStringLiteral("各位玩家朋友,请在游戏之余关注下我们的祖国..祖国的四川正在饱受地震的苦难..天安门的半旗是祖国哀痛的声音.废墟下掩埋的数万同胞,难道,你")},
        {"Label42", {16, 616, 905, 13}, olive, false, 11,
         QStringLiteral("真的一点也不动容吗? 只要你少玩一个小时省下的网费,少买一张点卡的钱捐献给灾区.我相信,你能做到.,请关注灾区.我们和祖国一起共度困难的2008.")},
        {"Label43", {16, 632, 105, 13}, platform::colors::Red, true, 11, QStringLiteral("网页的最左下角")},
        {"Label44", {128, 632, 353, 13}, olive, false, 11,
         QStringLiteral("有向周文清先生的“文清赈灾基金”捐款的方法,请伸出你的援助之手!")},
        {"Label45", {791, 635, 121, 13}, platform::colors::Blue, false, 11, QStringLiteral("本页面保留3个月..")},
    };
    // These are the member fields in the same order as `labels`, so each new label goes into its
    // named member; the count 5 must match both arrays.
    QLabel **members[] = {&Label41, &Label42, &Label43, &Label44, &Label45};
    for (int i = 0; i < 5; ++i)
        *members[i] = MakeLabel(page, labels[i]);
}

// Builds the help tab: the blog heading with its link and three lines of description, then three
// tools. Each tool has a heading with a link beside it and three lines of text; the last tool also
// has a download note with a link.
void TFormBaby::BuildHelpPage()
{
    QWidget *page = suiTabSheet5;
    const LabelDef top[] = {
        {"Label11", {20, 16, 129, 13}, kHeadingColor, false, 11, QStringLiteral("作者BLOG,欢迎造访:")},
        {"Label25", {20, 40, 357, 13}, kTextColor, false, 11,
         QStringLiteral("作者的BLOG汇集最新的软件信息,包括对查询器,科举助手")},
        {"Label26", {20, 64, 357, 13}, kTextColor, false, 11,
         QStringLiteral("的更新,还有作者最新作品Vexa装备计算器的消息,有空常去看看,")},
        {"Label27", {20, 88, 357, 13}, kTextColor, false, 11, QStringLiteral("说不定就有惊喜哦.")},
    };
    Label11 = MakeLabel(page, top[0]);
    suiURLLabel1 = MakeLink(page, "suiURLLabel1", {146, 15}, web_addresses::kAuthorBlogAddress);
    // This replaces the width MakeLink took from the size hint.
    suiURLLabel1->resize(185, 13); // a fixed size, unlike the advertising block's links
    Label25 = MakeLabel(page, top[1]);
    Label26 = MakeLabel(page, top[2]);
    Label27 = MakeLabel(page, top[3]);

    // Three other tools of the author: a name, three lines and a link each.
    const QColor red = platform::colors::Red;
    const LabelDef block[] = {
        {"Label28", {20, 120, 100, 13}, kHeadingColor, false, 11, QStringLiteral("Vexa配方大全:")},
        {"Label29", {20, 144, 357, 13}, kTextColor, false, 11,
         QStringLiteral("收录游戏中全部生活技能的配方,烹饪、制药、锻造、缝纫")},
        {"Label30", {20, 168, 357, 13}, kTextColor, false, 11,
         QStringLiteral("一查便知;还能按手里的材料反查能做出哪些物品,")},
        {"Label31", {20, 192, 357, 13}, kTextColor, false, 11,
         QStringLiteral("省去四处翻资料的麻烦.现已在游戏门户网站上线.")},
        {"Label32", {20, 228, 100, 13}, kHeadingColor, false, 11, QStringLiteral("Vexa地图助手:")},
        {"Label33", {20, 252, 357, 13}, kTextColor, false, 11,
         QStringLiteral("标出各个场景的NPC、传送点和任务地点,输入名字")},
        {"Label34", {20, 276, 357, 13}, kTextColor, false, 11,
         QStringLiteral("就能找到要找的人和路,做任务不再满地图乱跑.")},
        {"Label35", {20, 300, 357, 13}, kTextColor, false, 11,
         QStringLiteral("详细的使用方法请看作者BLOG上的介绍文章.")},
        {"Label36", {20, 336, 357, 13}, kHeadingColor, false, 11, QStringLiteral("Vexa装备计算器:")},
        {"Label37", {20, 360, 357, 13}, kTextColor, false, 11,
         QStringLiteral("输入装备的属性和镶嵌的宝石,算出装备的总评分,")},
        {"Label38", {20, 384, 357, 13}, kTextColor, false, 11,
         QStringLiteral("帮你比较两件装备哪件更划算,买卖装备心里有数.")},
        {"Label39", {20, 408, 357, 13}, kTextColor, false, 11,
         QStringLiteral("这是作者的最新作品,欢迎下载试用:")},
        {"Label40", {0, 431, 0, 13}, red, true, 11, QStringLiteral("各大下载站均有下载!")},
    };
    // The list is cleared before it is filled, so it holds only this build's labels, in table
    // order; the download note is therefore its last entry.
    AdvertisingLabels.clear();
    for (const LabelDef &def : block)
        AdvertisingLabels.append(MakeLabel(page, def));
    // The first two links sit at x 112 on their tools' heading rows, y 120 and y 228; the third
    // link starts at the left edge of row 431.
    suiURLLabel3 = MakeLink(page, "suiURLLabel3", {112, 120}, web_addresses::kRecipeToolPortalAddress);
    suiURLLabel4 = MakeLink(page, "suiURLLabel4", {112, 228}, web_addresses::kMapToolArticleAddress);
    suiURLLabel2 = MakeLink(page, "suiURLLabel2", {20, 431}, web_addresses::kGearToolDownloadAddress);
    // The download note stands right of the third link.
    QLabel *downloadNote = AdvertisingLabels.back();
    // Label40's table x and width of 0 are replaced here: the note moves to 8 pixels right of the
    // link's right edge and takes its text's width. A link ending at x 200, for example, puts the
    // note at x 208.
    downloadNote->setGeometry(suiURLLabel2->geometry().right() + 8, downloadNote->y(),
                              downloadNote->sizeHint().width(), downloadNote->height());
}

void TFormBaby::OpenReliefPage()
{
    // The relief page is loaded only when this is called, not when the page is built.
    CppWebBrowser1->Navigate(QUrl(QString::fromUtf8(web_addresses::kReliefPageAddress)));
}

} // namespace app
