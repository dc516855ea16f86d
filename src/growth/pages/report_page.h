#pragma once

// The page "资料收集": the carry level, the pet's type, its four numbers and
// the grade the game reported become a plain-text report ("生成报告", Alt+C)
// to copy and send on.

#include <QWidget>

class QLabel;
namespace platform {
class SkinButton;
class SkinComboBox;
class SkinEdit;
class SkinMemo;
} // namespace platform

namespace growth {

class ReportPage : public QWidget {
    Q_OBJECT
public:
    explicit ReportPage(QWidget *parent = nullptr);

    // Run each time the page comes to the front: the edits emptied and the
    // introduction back in the memo; the two lists keep their selection.
    void Reset();

private:
    void BuildControls();
    void BtnStarClick(QObject *Sender);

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
};

} // namespace growth
