#pragma once

// The page "科举助手": typing a keyword of two or more characters (more than 2
// GBK bytes) lists every question holding it, numbered, with its answer on
// the same line of the other list; choosing a question chooses its answer.
// "增加题库" and "剥离答案" open their dialogs, "速查" asks for the
// quick-lookup window. A line of either list can be corrected or deleted
// (F2, Delete, the context menu), Ctrl+Z puts deleted questions back, and
// the lists and the count under them follow every change of the bank made
// anywhere in the program (the connection's change notice). A bank without
// its indexes gets them when the count is first shown: a small one at once, a
// larger one on a thread of its own while the page shows how far it has come.

#include <QWidget>

class QLabel;

namespace platform {
class SkinButton;
class SkinEdit;
namespace db {
class Connection;
} // namespace db
} // namespace platform

namespace questionbank {

class IndexBuilder;
class ResultEditing;
class SearchFiller;
class SearchListView;
class SearchResultModel;
class TFormAdd;
class TFormBoli;

class SearchPage : public QWidget {
    Q_OBJECT
public:
    // Searches, counts, edits and builds indexes on `connection`, which
    // outlives the page.
    explicit SearchPage(platform::db::Connection &connection, QWidget *parent = nullptr);
    ~SearchPage() override;

    // The dialogs "增加题库" and "剥离答案" (created after the page); the
    // first also corrects a listed question.
    void SetDialogs(TFormAdd *formAdd, TFormBoli *formBoli);

    // The page as the main window first shows it: no keyword, no result, no
    // no-result notice.
    void Reset();
    // The count of the bank, when the window is first shown; a bank opened
    // for the first time by this version gets its indexes here, once.
    void ShowQuestionCount();
    // The question list's horizontal scroll extent in pixels.
    int QuestionExtent() const;

signals:
    // "速查": the quick-lookup window, ready for typing.
    void QuickLookupRequested();

private:
    void BuildControls();
    void BuildResultEditing();
    void EdtFoundChange(QObject *Sender);
    void MemoQuestionClick(QObject *Sender);
    void BtnAddClick(QObject *Sender);
    void suiButton2Click(QObject *Sender);
    void BtnLookupClick(QObject *Sender);
    // LabNum: "目前该题库中存有题目：N条" with the bank's count now.
    void RefreshQuestionCount();
    // Runs the search again and selects line `line` (or the last line).
    void SearchAgain(int line);
    // The bank changed: the lists show it as it is now, the selected line
    // (if any) staying selected, and so does the count.
    void FollowBankChange();

    platform::db::Connection &connection_;
    TFormAdd *FormAdd = nullptr;
    TFormBoli *FormBoli = nullptr;

    QLabel *Label17 = nullptr;
    platform::SkinEdit *EdtFound = nullptr;
    platform::SkinButton *BtnAdd = nullptr;
    platform::SkinButton *suiButton2 = nullptr;
    platform::SkinButton *BtnLookup = nullptr;
    QLabel *LabQ = nullptr;
    QLabel *Label18 = nullptr;
    QLabel *Label19 = nullptr;
    SearchListView *MemoQuestion = nullptr;
    SearchListView *MemoAnswer = nullptr;
    SearchResultModel *QuestionLines = nullptr;
    SearchResultModel *AnswerLines = nullptr;
    SearchFiller *SearchFill = nullptr; // fills the two lists
    QLabel *LabNum = nullptr;
    QLabel *LabIndex = nullptr; // "正在建立索引 37%" while the indexes are built
    IndexBuilder *IndexBuild = nullptr; // a bank's first indexes
    QLabel *Label20 = nullptr;
    QLabel *Label21 = nullptr;
    QLabel *Label22 = nullptr;
    QLabel *Label23 = nullptr;
    QLabel *Label24 = nullptr;
    ResultEditing *ResultEdit = nullptr;
};

} // namespace questionbank
