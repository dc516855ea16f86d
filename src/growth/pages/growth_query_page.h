#pragma once

// The page "查询成长": pick the pet's class, type the four numbers from its
// status panel and "开始查询" (Alt+Z, or Enter through the four edits) names
// its growth grade in a message box. Enter in each edit moves on to the next.

#include "growth/growth_arithmetic.h"

#include <QChar>
#include <QPixmap>
#include <QSize>
#include <QWidget>
#include <functional>

class QLabel;
namespace platform {
class ImageButton;
class SkinButton;
class SkinComboBox;
class SkinEdit;
class SkinMemo;
} // namespace platform

namespace growth {

class GrowthQueryPage : public QWidget {
    Q_OBJECT
public:
    // `thresholds` (the window's, set by its show sequence) grade each query;
    // `drawLogo` paints the badge in the corner of the update notes.
    GrowthQueryPage(const GradeThresholds &thresholds, std::function<QPixmap(const QSize &)> drawLogo,
                    QWidget *parent = nullptr);

    // The pet list back on its prompt, and the four edits emptied as the
    // reset button empties them.
    void Reset();
    // The focus in the first edit, where a query starts.
    void FocusFirstEdit();

private:
    void BuildControls(std::function<QPixmap(const QSize &)> drawLogo);
    void BtnFindClick(QObject *Sender);
    void suiButton3Click(QObject *Sender);
    void EdtZZKeyPress(QObject *Sender, QChar &Key);
    void EdtGongjiKeyPress(QObject *Sender, QChar &Key);
    void EdtLiliangKeyPress(QObject *Sender, QChar &Key);
    void EdtRankKeyPress(QObject *Sender, QChar &Key);

    const GradeThresholds &thresholds_;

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
    platform::SkinButton *suiButton1 = nullptr; // "查询不准点我": the window shows the notes page
    platform::SkinMemo *suiMemo1 = nullptr;
    platform::ImageButton *suiImageButton1 = nullptr;
};

} // namespace growth
