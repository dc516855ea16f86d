#pragma once

// The main window: the skinned frame, the six-page tab control, the tray icon
// and the show sequence that puts the pages into their starting state. Three
// pages are classes of their own that build and own their controls and
// handlers; the window composes them, and its members of the same names
// point at their controls:
//   growth/pages/growth_query_page.h       page "查询成长" (GrowthQueryPage)
//   growth/pages/report_page.h             page "资料收集" (ReportPage)
//   questionbank/search/search_page.h      page "科举助手" (SearchPage)
//   app/info_pages.cpp                     pages "查询必知", "关注灾区", "更多帮助"
//   app/bank_startup.cpp                   FormCreate, the question bank's preparation

#include "growth/growth_arithmetic.h"
#include "platform/skin/skin.h"
#include "questionbank/search/search_list_view.h"
#include "questionbank/store/bank_place.h"

#include <QChar>
#include <QLabel>
#include <memory>

namespace platform {
class TrayIcon;
class WebView;
class UrlLabel;
class ImageButton;
namespace db {
class Connection;
class Query;
}
} // namespace platform

namespace growth {
class GrowthQueryPage;
class ReportPage;
}
namespace questionbank {
class LookupWindow;
class SearchFiller;
class SearchPage;
class SearchResultModel;
class TFormAdd;
class TFormBoli;
} // namespace questionbank

class InfoPagesTest;

namespace app {

class TFormBaby : public platform::SkinWindow {
    Q_OBJECT
public:
    // `bankFolder` is the folder that holds the question bank faq.db (and
    // the scratch copy an older start-up may have left); the create handler
    // prepares and opens the bank there. The program passes the folder it
    // keeps its bank in, tests a temporary folder of their own.
    explicit TFormBaby(const QString &bankFolder, QWidget *parent = nullptr);
    // The same, for a bank placed by ChooseBankPlace: a bank in the user's
    // data folder also takes a delivered faq.mdb from there.
    explicit TFormBaby(const questionbank::BankPlace &bank, QWidget *parent = nullptr);
    ~TFormBaby() override;

    // The dialogs the search page opens; set by the entry point after they
    // are created (they are created after the main window).
    void SetDialogs(questionbank::TFormAdd *formAdd, questionbank::TFormBoli *formBoli);
    // The quick-lookup window that "速查" opens.
    void SetLookupWindow(questionbank::LookupWindow *formLookup);

    // Shows the window once, at start-up: runs the show sequence, centres the
    // window on the desktop and displays it.
    void ShowFirst();

    // Where the question bank lives; exports go there too.
    const questionbank::BankPlace &Bank() const { return bank_; }

    // What a later launch of the program asks for: the window comes back
    // from the tray or from being minimized and comes to the front, with a
    // modal dialog that is open on top of it.
    void BringToFront();

    // The frame `suiForm1` is w × h; the window is one pixel wider on each
    // side and one pixel taller at the bottom. Keeps the top-left corner and
    // cuts the window to the desktop's work area.
    void SetFrameSize(int width, int height);
    QSize FrameSize() const;

    // ---- container (start-up and main window) ----
    platform::SkinPageControl *suiPageControl1 = nullptr;
    QWidget *suiTabSheet1 = nullptr; // 查询成长
    QWidget *suiTabSheet2 = nullptr; // 资料收集
    QWidget *suiTabSheet3 = nullptr; // 查询必知
    QWidget *suiTabSheet4 = nullptr; // 科举助手
    QWidget *suiTabSheet6 = nullptr; // 关注灾区 (fifth tab)
    QWidget *suiTabSheet5 = nullptr; // 更多帮助 (sixth tab)
    platform::TrayIcon *TrayIcon1 = nullptr;

    // The grade thresholds, assigned by the show sequence, read by the growth
    // query page's ClassifyGrowth.
    growth::GradeThresholds Thresholds;

    // ---- question bank store ----
    std::unique_ptr<platform::db::Connection> ADOConnection1;
    std::unique_ptr<platform::db::Query> ADOTemp;

    // ---- page "查询成长" ----
    QLabel *Label5 = nullptr;
    platform::SkinComboBox *suiComboBox1 = nullptr;
    QLabel *Label1 = nullptr;
    platform::SkinEdit *EdtZZ = nullptr;
    QLabel *Label2 = nullptr;
    platform::SkinEdit *EdtGongji = nullptr;
    QLabel *Label3 = nullptr;
    platform::SkinEdit *EdtLiliang = nullptr;
    QLabel *Label6 = nullptr;
    platform::SkinEdit *EdtRank = nullptr;
    platform::SkinButton *BtnFind = nullptr;
    platform::SkinButton *suiButton3 = nullptr;
    platform::SkinButton *suiButton1 = nullptr;
    platform::SkinMemo *suiMemo1 = nullptr;
    platform::ImageButton *suiImageButton1 = nullptr;

    // ---- page "资料收集" ----
    QLabel *Label4 = nullptr;
    platform::SkinComboBox *suiComboBox2 = nullptr;
    QLabel *Label7 = nullptr;
    platform::SkinEdit *EdtLX = nullptr;
    QLabel *Label8 = nullptr;
    platform::SkinEdit *EdtZizhi = nullptr;
    QLabel *Label9 = nullptr;
    platform::SkinEdit *EdtGJ = nullptr;
    QLabel *Label10 = nullptr;
    platform::SkinEdit *EdtLL = nullptr;
    QLabel *Label12 = nullptr;
    platform::SkinEdit *EdtDJ = nullptr;
    QLabel *Label13 = nullptr;
    platform::SkinComboBox *suiComboBox3 = nullptr;
    platform::SkinButton *BtnStar = nullptr;
    platform::SkinMemo *Memo = nullptr;

    // ---- page "查询必知" ----
    QLabel *Label14 = nullptr;
    platform::SkinMemo *suiMemo2 = nullptr;
    QLabel *Label15 = nullptr;
    platform::SkinMemo *suiMemo3 = nullptr;
    QLabel *Label16 = nullptr;
    platform::SkinMemo *suiMemo4 = nullptr;

    // ---- page "科举助手" ----
    QLabel *Label17 = nullptr;
    platform::SkinEdit *EdtFound = nullptr;
    platform::SkinButton *BtnAdd = nullptr;
    platform::SkinButton *suiButton2 = nullptr;
    platform::SkinButton *BtnLookup = nullptr; // 速查: the quick-lookup window
    QLabel *LabQ = nullptr;
    QLabel *Label18 = nullptr;
    QLabel *Label19 = nullptr;
    questionbank::SearchListView *MemoQuestion = nullptr;
    questionbank::SearchListView *MemoAnswer = nullptr;
    questionbank::SearchResultModel *QuestionLines = nullptr;
    questionbank::SearchResultModel *AnswerLines = nullptr;
    questionbank::SearchFiller *SearchFill = nullptr; // fills the two lists
    QLabel *LabNum = nullptr;
    QLabel *LabIndex = nullptr; // "正在建立索引 37%" while the search index is built
    QLabel *Label20 = nullptr;
    QLabel *Label21 = nullptr;
    QLabel *Label22 = nullptr;
    QLabel *Label23 = nullptr;
    QLabel *Label24 = nullptr;

    // ---- page "关注灾区" ----
    platform::WebView *CppWebBrowser1 = nullptr;
    QLabel *Label41 = nullptr;
    QLabel *Label42 = nullptr;
    QLabel *Label43 = nullptr;
    QLabel *Label44 = nullptr;
    QLabel *Label45 = nullptr;

    // ---- page "更多帮助" ----
    QLabel *Label11 = nullptr;
    platform::UrlLabel *suiURLLabel1 = nullptr;
    QLabel *Label25 = nullptr;
    QLabel *Label26 = nullptr;
    QLabel *Label27 = nullptr;
    QList<QLabel *> AdvertisingLabels; // Label28 .. Label40
    platform::UrlLabel *suiURLLabel2 = nullptr;
    platform::UrlLabel *suiURLLabel3 = nullptr;
    platform::UrlLabel *suiURLLabel4 = nullptr;

    // ---- handlers: container ----
    void FormCreate(QObject *Sender);
    void FormShow(QObject *Sender);
    void suiTabSheet1Show(QObject *Sender);
    void suiTabSheet2Show(QObject *Sender);
    void suiTabSheet3Show(QObject *Sender);
    void suiTabSheet4Show(QObject *Sender);
    void suiTabSheet5Show(QObject *Sender);
    void suiTabSheet6Show(QObject *Sender);
    void suiButton1Click(QObject *Sender); // "查询不准点我": the notes page

    // The question list's horizontal scroll extent in pixels.
    int QuestionExtent() const;

protected:
    // Closing the main window ends the program.
    void closeEvent(QCloseEvent *event) override;

private:
    friend class ::InfoPagesTest;

    // The three pages of their own, and the builders of the information
    // pages (info_pages.cpp).
    void BuildPages();
    void BuildNotesPage();
    void BuildReliefPage();
    void BuildHelpPage();
    // Points the members named like a page's controls at them.
    void PointAtGrowthQueryControls();
    void PointAtReportControls();
    void PointAtSearchControls();

    void OpenReliefPage();            // the relief page's one navigation
    void RunPageShowHandler(int index);

    const questionbank::BankPlace bank_;
    growth::GrowthQueryPage *growthQueryPage_ = nullptr;
    growth::ReportPage *reportPage_ = nullptr;
    questionbank::SearchPage *searchPage_ = nullptr;
};

} // namespace app
