// The pages "查询必知", "关注灾区" and "更多帮助" of the real main window: texts,
// looks and positions, read-only memos, the links, and the relief page's one
// navigation at start-up. One executable, so the web engine starts once.
#include "app/app_identity.h"
#include "app/Frmbaby.h"
#include "app/web_addresses.h"
#include "platform/application.h"
#include "platform/messages.h"
#include "support/test_bank.h"
#include "support/type_text.h"
#include "platform/url_label.h"
#include "platform/webview/webview.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

using app::TFormBaby;

using platform::SkinMemo;
using platform::UrlLabel;
using platform::WebView;

namespace {

// Reads the colour that the widget's palette uses for plain text, which is what the labels'
// colours are compared against.
QColor TextColor(const QWidget *widget)
{
    return widget->palette().color(QPalette::WindowText);
}

// The next widget after `from` that the Tab key can reach.
QWidget *NextTabStop(QWidget *from)
{
    // Walks the focus chain from the widget after `from` until it comes back round to `from`, so
    // each widget is looked at once.
    for (QWidget *w = from->nextInFocusChain(); w != from; w = w->nextInFocusChain()) {
        // A stop must accept Tab focus and be enabled, and widgets that only take click focus are
        // skipped.
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled())
            return w;
    }
    // Returned only when no other widget in the chain qualifies.
    return nullptr;
}

// The address constants are UTF-8 C strings, so they are decoded before the URL is built.
QUrl Address(const char *address)
{
    return QUrl(QString::fromUtf8(address));
}

} // namespace

// Checks the three information pages of one shared window, plus the relief page's browser in
// windows created for each test; one executable keeps the web engine to a single start.
class InfoPagesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void memoLinesAreExact_data();
    void memoLinesAreExact();
    void memosCannotBeChangedButCanBeCopied_data();
    void memosCannotBeChangedButCanBeCopied();
    void notesPageLayout_data();
    void notesPageLayout();
    void memoTabOrder();

    void reliefLabels_data();
    void reliefLabels();
    void reliefPageFitsItsFrameSize();

    void helpLabels_data();
    void helpLabels();
    void advertisingBlock();
    void helpLinkClickOpensAddress_data();
    void helpLinkClickOpensAddress();

    // These browser tests rely on the shared window never having run the show sequence that
    // navigates.
    void noNavigationBeforeTheWindowIsShown();
    void engineNotStartedWhereItWouldEndTheProcess();
    void reliefPageOpensOnceAtStartUp();
    void firstShowNavigatesUnlessTheSequenceFailed_data();
    void firstShowNavigatesUnlessTheSequenceFailed();

private:
    // Brings a page of the shared window to the front and lets pending events run.
    void ShowPage(QWidget *page);

    // The windows' bank folder: empty, so their start-up finds no bank.
    QTemporaryDir noBank_;
    // Created before the window so that the bank error box raised at start-up is taken and never
    // blocks.
    std::unique_ptr<platform::MessageRecorder> recorder_;
    // One window for the tests that only look; it is never given an address.
    std::unique_ptr<TFormBaby> form_;
};

void InfoPagesTest::initTestCase()
{
    // The question bank does not open here; its error box must not block.
    recorder_ = std::make_unique<platform::MessageRecorder>();
    form_ = std::make_unique<TFormBaby>(noBank_.path());
    // A plain show() is used instead of ShowFirst(), so the shared window never asks the browser
    // for the relief page.
    form_->show();
    // Waiting for exposure makes geometries and focus reliable for the tests that follow.
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void InfoPagesTest::cleanupTestCase()
{
    form_.reset();
    recorder_.reset();
}

void InfoPagesTest::ShowPage(QWidget *page)
{
    form_->suiPageControl1->ShowPage(page);
    // Lets the page switch and any layout it triggers finish before a test looks at the widgets.
    QCoreApplication::processEvents();
}

// ---- page "查询必知" ----

void InfoPagesTest::memoLinesAreExact_data()
{
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QStringList>("lines");

    // Each row holds the memo's object name, the heading stored as its accessible name, and its
    // lines exactly as displayed.
    QTest::newRow("suiMemo2") << "suiMemo2" << "活动宝宝"
        << QStringList{
               "由于某些宝宝是属于Vexa官方做活动时临时宝宝，在活动后会断",
               "源，所以，本人不作收录，经过本人测试，现在将部分宝宝查询方",
               "法告诉各位：",
               "★5级玉兔按螳螂查询。",
               "★65的龙和65神企鹅按照75可携带等级查询。",
           };
    QTest::newRow("suiMemo3") << "suiMemo3" << "特殊宝宝"
        << QStringList{
               "游戏里存在内攻宝宝和外攻宝宝。目前，查询器主要是针对这俩类",
               "宝宝查询。至于某些玩家来信问如何查询血宝宝，其实看血宝宝是",
               "什么攻击类型即可，比如犀牛按外攻和力量查询。还有一种特殊宝",
               "宝：平衡性的。这样的宝宝可以针对其特性来，比如大象在官方的",
               "描述中是平均偏力量型的，因此，我们可以根据外攻和力量来查询",
               "大象，依次类推袋鼠等等，如果平均型宝宝是偏身法的，本软件则",
               "无法准确查询",
           };
    // The empty strings are real lines of the memo, the seventh and the thirteenth, and they must
    // be kept.
    QTest::newRow("suiMemo4, empty lines 7 and 13") << "suiMemo4" << "查询不准可能原因如下"
        << QStringList{
               "★没有选择相应的查询等级。",
               "★是否有准确填写数据。",
               "★宝宝在释放的状态下带有蛮力、法魂或者其他增加内攻/外攻状",
               "态",
               "★宝宝悟性过高也会影响查询。",
               "★没选对选择查询，比如选择65可携带查询神企鹅",
               "",
               "∮查询建议∮：",
               "★新出的宝宝大家可以尝试选择其可携带等级的范围上进行重新查",
               "询，这样一定程度上可以不过度依赖查询器的更新。",
               "★宝宝最好在宠物栏中进行查询。",
               "★查看成长数据，如果数据偏大，请检查你输入是否准确。",
               "",
           };
}

void InfoPagesTest::memoLinesAreExact()
{
    QFETCH(QString, memo);
    QFETCH(QString, heading);
    QFETCH(QStringList, lines);

    // Looked up by object name under suiTabSheet3, so a memo moved to another page fails here.
    auto *widget = form_->suiTabSheet3->findChild<SkinMemo *>(memo);
    QVERIFY(widget != nullptr);
    const QStringList shown = widget->Lines();
    // Comparing the counts first keeps the index loop in range and points straight at a missing or
    // extra line.
    QCOMPARE(shown.size(), lines.size());
    for (int i = 0; i < lines.size(); ++i) {
        // Compared as UTF-8 bytes, so full-width and half-width characters differ.
        QCOMPARE(shown[i].toUtf8(), lines[i].toUtf8());
    }
    // The heading above each memo is also the memo's accessible name.
    QCOMPARE(widget->accessibleName(), heading);
}

void InfoPagesTest::memosCannotBeChangedButCanBeCopied_data()
{
    QTest::addColumn<QString>("memo");
    QTest::newRow("suiMemo2") << "suiMemo2";
    QTest::newRow("suiMemo3") << "suiMemo3";
    QTest::newRow("suiMemo4") << "suiMemo4";
}

void InfoPagesTest::memosCannotBeChangedButCanBeCopied()
{
    QFETCH(QString, memo);
    // The notes page is brought to the front so that the memo is visible and can take focus and
    // keys.
    ShowPage(form_->suiTabSheet3);
    auto *widget = form_->suiTabSheet3->findChild<SkinMemo *>(memo);
    QVERIFY(widget != nullptr);
    // Read-only is checked first, and the key presses below then show that it holds for every kind
    // of edit.
    QVERIFY(widget->isReadOnly());
    const QStringList before = widget->Lines();

    widget->setFocus();
    widget->selectAll();
    QTest::keySequence(widget, QKeySequence::Copy);
    // Copying still works: the first clipboard line equals the memo's first line.
    QCOMPARE(QApplication::clipboard()->text().split(QLatin1Char('\n')).first(), before.first());

    // Typing, input-method text, deleting, cutting and pasting change nothing.
    QTest::keyClicks(widget, "abc 123");
    // Text committed through an input method is refused just like keystrokes.
    CommitText(widget, QStringLiteral("宝宝"));
    QTest::keyClick(widget, Qt::Key_Backspace);
    QTest::keyClick(widget, Qt::Key_Delete);
    QTest::keyClick(widget, Qt::Key_Return);
    QTest::keySequence(widget, QKeySequence::Cut);
    // A known clipboard text makes the paste attempt meaningful even after the Cut above.
    QApplication::clipboard()->setText(QStringLiteral("粘贴"));
    // The cursor moves to the end so that a paste, if it went through, would append the text.
    widget->moveCursor(QTextCursor::End);
    QTest::keySequence(widget, QKeySequence::Paste);
    // After all of these attempts the lines are unchanged, line for line.
    QCOMPARE(widget->Lines(), before);
}

void InfoPagesTest::notesPageLayout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("heading"); // empty for memos

    // Geometries are relative to suiTabSheet3, and rows with an empty heading are the memos.
    QTest::newRow("Label14") << "Label14" << QRect(143, 8, 95, 20) << "活动宝宝";
    QTest::newRow("suiMemo2") << "suiMemo2" << QRect(17, 34, 361, 79) << "";
    QTest::newRow("Label15") << "Label15" << QRect(143, 120, 105, 20) << "特殊宝宝";
    QTest::newRow("suiMemo3") << "suiMemo3" << QRect(17, 154, 361, 110) << "";
    QTest::newRow("Label16") << "Label16" << QRect(98, 277, 226, 20) << "查询不准可能原因如下";
    QTest::newRow("suiMemo4") << "suiMemo4" << QRect(16, 306, 362, 170) << "";
}

void InfoPagesTest::notesPageLayout()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, heading);

    auto *widget = form_->suiTabSheet3->findChild<QWidget *>(name);
    QVERIFY(widget != nullptr);
    QCOMPARE(widget->parentWidget(), form_->suiTabSheet3);
    QCOMPARE(widget->geometry(), geometry);
    // Memos are only checked for the 11-pixel font, and the label checks below do not apply to
    // them.
    if (heading.isEmpty()) {
        QCOMPARE(widget->font().pixelSize(), 11);
        return;
    }
    // Every non-memo row must be a QLabel, or the cast gives null and the test fails.
    auto *label = qobject_cast<QLabel *>(widget);
    QVERIFY(label != nullptr);
    QCOMPARE(label->text(), heading);
    // Headings are red, bold and 16 pixels, against 11 pixels for the memos.
    QCOMPARE(TextColor(label), platform::colors::Red);
    QVERIFY(label->font().bold());
    QCOMPARE(label->font().pixelSize(), 16);
}

void InfoPagesTest::memoTabOrder()
{
    // Tab from suiMemo2 lands on suiMemo3 and from suiMemo3 on suiMemo4, so the heading labels
    // between them are not tab stops.
    QCOMPARE(NextTabStop(form_->suiMemo2), form_->suiMemo3);
    QCOMPARE(NextTabStop(form_->suiMemo3), form_->suiMemo4);
}

// ---- page "关注灾区" ----

void InfoPagesTest::reliefLabels_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("text"); // empty: our own wording

    const QColor olive = platform::colors::Olive;
    // The two olive lines are 905 pixels wide and sit 16 pixels apart, at y = 600 and 616.
    QTest::newRow("Label41") << "Label41" << QRect(16, 600, 905, 13) << olive << false
        << "各位玩家朋友,请在游戏之余关注下我们的祖国..祖国的四川正在饱受地震的苦难..天安门的半旗是祖国哀痛的声音.废墟下掩埋的数万同胞,难道,你";
    QTest::newRow("Label42") << "Label42" << QRect(16, 616, 905, 13) << olive << false
        << "真的一点也不动容吗? 只要你少玩一个小时省下的网费,少买一张点卡的钱捐献给灾区.我相信,你能做到.,请关注灾区.我们和祖国一起共度困难的2008.";
    QTest::newRow("Label43") << "Label43" << QRect(16, 632, 105, 13) << platform::colors::Red
                             << true << "网页的最左下角";
    // Label44's wording is not fixed by the test, so only its non-empty text is checked.
    QTest::newRow("Label44") << "Label44" << QRect(128, 632, 353, 13) << olive << false << "";
    QTest::newRow("Label45") << "Label45" << QRect(791, 635, 121, 13) << platform::colors::Blue
                             << false << "本页面保留3个月..";
}

void InfoPagesTest::reliefLabels()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QColor, color);
    QFETCH(bool, bold);
    QFETCH(QString, text);

    auto *label = form_->suiTabSheet6->findChild<QLabel *>(name);
    QVERIFY(label != nullptr);
    QCOMPARE(label->parentWidget(), form_->suiTabSheet6);
    QCOMPARE(label->geometry(), geometry);
    QCOMPARE(TextColor(label), color);
    QCOMPARE(label->font().bold(), bold);
    QCOMPARE(label->font().pixelSize(), 11);
    // Texts are compared as UTF-8 bytes so that full-width and half-width punctuation count as
    // different.
    if (!text.isEmpty())
        QCOMPARE(label->text().toUtf8(), text.toUtf8());
    else
        QVERIFY(!label->text().isEmpty());
}

// At the relief page's frame size of 931 × 709 the browser spans the page's
// width and every label is in view with its whole text. The test screen may
// be smaller than that, so the window is sized directly.
void InfoPagesTest::reliefPageFitsItsFrameSize()
{
    // The relief page is shown first so that its layout is the one being sized.
    ShowPage(form_->suiTabSheet6);
    const QSize oldMaximum = form_->maximumSize();
    // The maximum size is lifted so the window can grow past what its normal limit or the screen
    // would allow.
    form_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // The window is 2 pixels wider and 1 pixel taller than the frame size: resizing to 933 × 710
    // should give FrameSize() 931 × 709.
    form_->resize(931 + 2, 709 + 1);
    QCoreApplication::processEvents();
    QCOMPARE(form_->FrameSize(), QSize(931, 709));

    QWidget *page = form_->suiTabSheet6;
    // The browser starts at the page's top-left corner, spans its full width and is 585 pixels
    // tall, with the labels below it from y = 600.
    QCOMPARE(form_->CppWebBrowser1->geometry(), QRect(0, 0, page->width(), 585));
    for (QLabel *label : {form_->Label41, form_->Label42, form_->Label43, form_->Label44,
                          form_->Label45}) {
        // Each label's rectangle lies wholly inside the page at this size.
        QVERIFY2(page->rect().contains(label->geometry()), qPrintable(label->objectName()));
        // A size hint no wider than the label means its whole text fits without clipping.
        QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(label->objectName()));
        QVERIFY(label->isVisibleTo(page));
    }
    // The old maximum size and the first page are restored, since later tests share this window.
    form_->setMaximumSize(oldMaximum);
    ShowPage(form_->suiTabSheet1);
}

// ---- page "更多帮助" ----

void InfoPagesTest::helpLabels_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QString>("text"); // empty: our own wording

    // Heading red and text blue are given as RGB triples, the same triples that advertisingBlock
    // checks.
    const QColor heading(222, 49, 39);
    const QColor text(40, 36, 196);
    QTest::newRow("Label11") << "Label11" << QRect(20, 16, 129, 13) << heading << "作者BLOG,欢迎造访:";
    QTest::newRow("Label25") << "Label25" << QRect(20, 40, 357, 13) << text
                             << "作者的BLOG汇集最新的软件信息,包括对查询器,科举助手";
    QTest::newRow("Label26") << "Label26" << QRect(20, 64, 357, 13) << text << "";
    QTest::newRow("Label27") << "Label27" << QRect(20, 88, 357, 13) << text << "说不定就有惊喜哦.";
}

void InfoPagesTest::helpLabels()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QColor, color);
    QFETCH(QString, text);

    auto *label = form_->suiTabSheet5->findChild<QLabel *>(name);
    QVERIFY(label != nullptr);
    QCOMPARE(label->geometry(), geometry);
    QCOMPARE(TextColor(label), color);
    QCOMPARE(label->font().pixelSize(), 11);
    QVERIFY(label->sizeHint().width() <= label->width());
    if (!text.isEmpty())
        QCOMPARE(label->text().toUtf8(), text.toUtf8());
    else
        QVERIFY(!label->text().isEmpty());
}

// Label28 to Label40 and the three links stand between 120 and 444 pixels
// down the page, inside its width, each showing its whole text; each tool has
// a heading in 2568670 and three lines in 12854312; Label40 is bold red.
void InfoPagesTest::advertisingBlock()
{
    QWidget *page = form_->suiTabSheet5;
    // The window exposes exactly 13 advertising labels, and the three links are appended after
    // them for the position checks.
    QCOMPARE(form_->AdvertisingLabels.size(), 13);
    QList<QLabel *> all = form_->AdvertisingLabels;
    all << form_->suiURLLabel2 << form_->suiURLLabel3 << form_->suiURLLabel4;
    // The block runs from y = 120 to y = 444, a rectangle 324 pixels tall and as wide as the page.
    const QRect block(0, 120, page->width(), 444 - 120);
    for (int i = 0; i < all.size(); ++i) {
        QLabel *label = all[i];
        // Only the first 13 entries are labels, named in sequence: i = 0 is Label28 and i = 12 is
        // Label40.
        if (i < 13)
            QCOMPARE(label->objectName(), QStringLiteral("Label%1").arg(28 + i));
        QVERIFY2(block.contains(label->geometry()), qPrintable(label->objectName()));
        QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(label->objectName()));
        QVERIFY(!label->text().isEmpty());
    }
    const QColor heading(222, 49, 39);
    const QColor text(40, 36, 196);
    // The three tools take four labels each, with headings at indices 0, 4 and 8 and their lines
    // at 1–3, 5–7 and 9–11.
    for (int tool = 0; tool < 3; ++tool) {
        QCOMPARE(TextColor(form_->AdvertisingLabels[tool * 4]), heading);
        for (int line = 1; line <= 3; ++line)
            QCOMPARE(TextColor(form_->AdvertisingLabels[tool * 4 + line]), text);
    }
    // Index 12, the last label, is the download note after the three tools.
    QLabel *downloadNote = form_->AdvertisingLabels.back();
    QCOMPARE(TextColor(downloadNote), platform::colors::Red);
    QVERIFY(downloadNote->font().bold());
    // Beside the third link, on its line.
    QCOMPARE(downloadNote->y(), form_->suiURLLabel2->y());
    // The note sits to the right of suiURLLabel2's right edge, so the two do not overlap.
    QVERIFY(downloadNote->x() > form_->suiURLLabel2->geometry().right());
    // The first two links beside their tools' headings, the third under the third.
    QCOMPARE(form_->suiURLLabel3->y(), form_->AdvertisingLabels[0]->y());
    // suiURLLabel3 shares the first heading's line and suiURLLabel4 the second's.
    QCOMPARE(form_->suiURLLabel4->y(), form_->AdvertisingLabels[4]->y());
    // suiURLLabel2 is lower than the third heading, under that tool rather than beside it.
    QVERIFY(form_->suiURLLabel2->y() > form_->AdvertisingLabels[8]->y());
}

void InfoPagesTest::helpLinkClickOpensAddress_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QUrl>("address");
    // Each row pairs a link's object name with the address constant it should show and open.
    QTest::newRow("blog") << "suiURLLabel1" << Address(web_addresses::kAuthorBlogAddress);
    QTest::newRow("portal") << "suiURLLabel3" << Address(web_addresses::kRecipeToolPortalAddress);
    QTest::newRow("article") << "suiURLLabel4" << Address(web_addresses::kMapToolArticleAddress);
    QTest::newRow("download") << "suiURLLabel2" << Address(web_addresses::kGearToolDownloadAddress);
}

void InfoPagesTest::helpLinkClickOpensAddress()
{
    QFETCH(QString, name);
    QFETCH(QUrl, address);

    ShowPage(form_->suiTabSheet5);
    auto *link = form_->suiTabSheet5->findChild<UrlLabel *>(name);
    QVERIFY(link != nullptr);
    // A link's visible text is the full address string.
    QCOMPARE(link->text(), address.toString());
    // Only the blog link's position is fixed here, because advertisingBlock places the other
    // three.
    if (name == QLatin1String("suiURLLabel1"))
        QCOMPARE(link->geometry(), QRect(146, 15, 185, 13));
    QVERIFY(address.isValid());
    QCOMPARE(address.scheme(), QStringLiteral("https"));
    // Each address must be https on a host under this domain.
    QVERIFY(address.host().endsWith(QLatin1String("orvalin.example.cn")));

    // The recorder takes the URL the click would open, and the tests rely on it to observe which
    // URL was opened.
    platform::UrlOpenRecorder opened;
    // The click lands at (5, 5), inside the label's 13-pixel height.
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(opened.opened(), QList<QUrl>{address});
    // The first page is shown again for the tests that follow on the shared window.
    ShowPage(form_->suiTabSheet1);
}

// ---- the relief page's browser ----

void InfoPagesTest::noNavigationBeforeTheWindowIsShown()
{
    // Creating the window and bringing the relief page to the front, twice,
    // asks the browser for nothing.
    ShowPage(form_->suiTabSheet6);
    // Bringing the page to the front a second time still asks the browser for nothing.
    ShowPage(form_->suiTabSheet6);
    QVERIFY(form_->CppWebBrowser1->Requests().isEmpty());
    // With no request, the view shows neither a web page nor a link.
    QCOMPARE(form_->CppWebBrowser1->Showing(), WebView::Display::Empty);
    ShowPage(form_->suiTabSheet1);
}

// Run as root with its sandbox on, the web engine would end the whole
// process; the view shows the address as a link instead. (Only checkable
// where the tests run as root.)
void InfoPagesTest::engineNotStartedWhereItWouldEndTheProcess()
{
#if defined(ORVALIN_WITH_WEBENGINE) && defined(Q_OS_UNIX)
    // Without root the engine starts normally, so there is nothing to check.
    if (::geteuid() != 0)
        QSKIP("needs root");
    // The variable's value is saved so that it can be put back once the view has reacted.
    const QByteArray saved = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    // Unsetting the variable leaves the engine's sandbox on, the case in which running as root
    // would end the process.
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    QWidget window;
    auto *browser = new WebView(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QUrl address = Address(web_addresses::kReliefPageAddress);
    browser->Navigate(address);
    // The switch to the link happens after the navigation call, so the test polls for it.
    QTRY_COMPARE(browser->Showing(), WebView::Display::Link);
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", saved);
    // The fallback is a UrlLabel child named "WebViewLink" that carries the address that was asked
    // for.
    auto *link = browser->findChild<UrlLabel *>(QStringLiteral("WebViewLink"));
    QVERIFY(link != nullptr);
    QCOMPARE(QUrl(link->Address()), address);
    QVERIFY(link->isVisible());
#else
    QSKIP("only where the web engine is built in, on Unix");
#endif
}

// The show sequence's last step asks for the relief page once; the page comes up
// in the background and coming to the front never asks again. Offline the
// engine shows its own error page, and the window stays responsive.
void InfoPagesTest::reliefPageOpensOnceAtStartUp()
{
    // A window of its own, so that the shared window keeps its no-navigation state.
    TFormBaby form(noBank_.path());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    WebView *browser = form.CppWebBrowser1;
    // The spy is attached before the navigation so that no loadFinished signal is missed.
    QSignalSpy finished(browser, &WebView::loadFinished);

    // The relief page is opened directly once the window is exposed, and exactly one request is
    // recorded.
    form.OpenReliefPage();
    const QList<QUrl> once{Address(web_addresses::kReliefPageAddress)};
    QCOMPARE(browser->Requests(), once);
    // Loading happens in the background, and the first page stays in front.
    QCOMPARE(form.suiPageControl1->currentWidget(), form.suiTabSheet1);

#ifdef ORVALIN_WITH_WEBENGINE
    // Generous timeouts allow for the engine's start and for a failed load offline, which still
    // ends with loadFinished.
    QTRY_COMPARE_WITH_TIMEOUT(browser->Showing(), WebView::Display::WebPage, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(finished.size() >= 1, 30000);
#else
    // Without the web engine, the view shows the address as a link straight away.
    QCOMPARE(browser->Showing(), WebView::Display::Link);
    auto *link = browser->findChild<UrlLabel *>(QStringLiteral("WebViewLink"));
    QVERIFY(link != nullptr);
    QCOMPARE(QUrl(link->Address()), once.front());
#endif

    // The page is brought to the front in three ways: ShowPage, a click on its tab, and switching
    // away and back.
    const int tab = form.suiPageControl1->indexOf(form.suiTabSheet6);
    form.suiPageControl1->ShowPage(form.suiTabSheet6);
    // The click lands at the centre of the relief page's tab.
    QTest::mouseClick(form.suiPageControl1->tabBar(), Qt::LeftButton, {},
                      form.suiPageControl1->tabBar()->tabRect(tab).center());
    form.suiPageControl1->ShowPage(form.suiTabSheet1);
    form.suiPageControl1->ShowPage(form.suiTabSheet6);
    // Any work queued by the page switches runs before the request list is read.
    QCoreApplication::processEvents(); // whatever the page changes queued has run
    // After every way of reaching the page, the request list still holds the single start-up
    // request.
    QCOMPARE(browser->Requests(), once);
    QVERIFY(browser->isVisible());
}

// The whole first display asks the browser once. Without a bank the
// preparation has already shown its one error box, and the count adds none.
void InfoPagesTest::firstShowNavigatesUnlessTheSequenceFailed_data()
{
    QTest::addColumn<bool>("withBank");
    QTest::addColumn<int>("errorBoxes");
    QTest::addColumn<QList<QUrl>>("requests");
    // With a bank the sequence runs to its end and navigates once.
    QTest::newRow("bank counted") << true << 0 << QList<QUrl>{Address(web_addresses::kReliefPageAddress)};
    // Without a bank the sequence still navigates once, and the error box from construction has
    // already been cleared.
    QTest::newRow("no bank") << false << 0 << QList<QUrl>{Address(web_addresses::kReliefPageAddress)};
}

void InfoPagesTest::firstShowNavigatesUnlessTheSequenceFailed()
{
    QFETCH(bool, withBank);
    QFETCH(int, errorBoxes);
    QFETCH(QList<QUrl>, requests);
    // A bank with one question-and-answer pair, enough for the window to open a bank at start-up.
    const TestBank bank({{QStringLiteral("题目"), QStringLiteral("答案")}});
    platform::MessageRecorder boxes;
    TFormBaby form(withBank ? bank.Folder() : noBank_.path());
    // Clearing after construction leaves only the boxes that ShowFirst() itself raises in the
    // count.
    boxes.clear();
    form.ShowFirst();
    QCOMPARE(boxes.errorBoxes().size(), errorBoxes);
    QCOMPARE(form.CppWebBrowser1->Requests(), requests);
    // The window is hidden before it is destroyed at the end of the row.
    form.hide();
}

int main(int argc, char *argv[])
{
    // The process is prepared before the QApplication exists, and the application is set up before
    // any test runs, which is why main is written out here instead of using a test macro.
    platform::PrepareProcess();
    QApplication app(argc, argv);
    app::SetUpApplication(app);
    InfoPagesTest test;
    // qExec receives the command line, so test and row selection work as usual.
    return QTest::qExec(&test, argc, argv);
}

#include "info_pages_test.moc"
