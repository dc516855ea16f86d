/*
 * Builds the data-collection page and fills its memo with a report. The constructor lays out a
 * carry-level list, five edits, a grade list, a build button and a read-only memo that starts with
 * the introduction text; a click gathers the lists' positions and texts with the edit texts into
 * BuildGrowthReport. A failed check shows its message and leaves the memo untouched, while a made
 * report replaces the memo's contents line by line.
 */
#include "growth/pages/report_page.h"

#include "growth/growth_arithmetic.h"
#include "growth/growth_report.h"
#include "growth/pages/page_controls.h"
#include "platform/handler_guard.h"
#include "platform/messages.h"

namespace growth {

namespace {

using platform::MakeLabel;

// Only the position 0 prompt is checked; the selected text itself is copied into the report, so
// these entries never choose a divisor.
const QStringList kCarryLevels{
    QStringLiteral("请选择珍兽"),
    QStringLiteral("5级可携带"),
    QStringLiteral("15级可携带"),
    QStringLiteral("25级可携带"),
    QStringLiteral("35级可携带"),
    QStringLiteral("45级可携带"),
    QStringLiteral("55级可携带"),
    QStringLiteral("65级可携带"),
    QStringLiteral("75级可携带"),
    QStringLiteral("85级可携带"),
};

} // namespace

ReportPage::ReportPage(QWidget *parent) : QWidget(parent)
{
    BuildControls();
}

void ReportPage::BuildControls()
{
    QWidget *page = this;
    using platform::colors::Navy;

    Label4 = MakeLabel(page, "Label4", QStringLiteral("可携带等级："), Navy, {88, 22, 118, 13});
    suiComboBox2 = Place(new platform::SkinComboBox(page), "suiComboBox2", QStringLiteral("可携带等级"),
                         {179, 18, 145, 21});
    suiComboBox2->addItems(kCarryLevels);
    suiComboBox2->setCurrentIndex(0);

    Label7 = MakeLabel(page, "Label7", QStringLiteral("珍兽类型："), Navy, {100, 61, 106, 13});
    EdtLX = Place(new platform::SkinEdit(page), "EdtLX", QStringLiteral("珍兽类型"), {179, 57, 144, 19});
    Label8 = MakeLabel(page, "Label8", QStringLiteral("珍兽力量/灵力资质："), Navy, {47, 100, 159, 13});
    EdtZizhi = Place(new platform::SkinEdit(page), "EdtZizhi", QStringLiteral("珍兽力量/灵力资质"),
                     {179, 96, 144, 19});
    Label9 = MakeLabel(page, "Label9", QStringLiteral("珍兽外/内功攻击："), Navy, {59, 139, 147, 13});
    EdtGJ = Place(new platform::SkinEdit(page), "EdtGJ", QStringLiteral("珍兽外/内功攻击"), {179, 136, 144, 19});
    Label10 = MakeLabel(page, "Label10", QStringLiteral("珍兽力量/灵力："), Navy, {71, 178, 135, 13});
    EdtLL = Place(new platform::SkinEdit(page), "EdtLL", QStringLiteral("珍兽力量/灵力"), {179, 175, 144, 19});
    Label12 = MakeLabel(page, "Label12", QStringLiteral("珍兽等级："), Navy, {100, 217, 106, 13});
    EdtDJ = Place(new platform::SkinEdit(page), "EdtDJ", QStringLiteral("珍兽等级"), {179, 214, 144, 19});

    Label13 = MakeLabel(page, "Label13", QStringLiteral("经过鉴定珍兽成长为："), Navy, {40, 257, 166, 13});
    suiComboBox3 = Place(new platform::SkinComboBox(page), "suiComboBox3", QStringLiteral("经过鉴定珍兽成长为"),
                         {179, 254, 145, 21});
    // The grade list starts on its first label, so the report's grade line always has a text even
    // when the player never opens the list.
    suiComboBox3->addItems(GradeLabels());
    suiComboBox3->setCurrentIndex(0);

    // "&C": Alt+C builds the report.
    BtnStar = Place(new platform::SkinButton(QStringLiteral("生成报告 &C"), page), "BtnStar",
                    QStringLiteral("生成报告 C"), {162, 286, 80, 27});

    Memo = Place(new platform::SkinMemo(page), "Memo", QStringLiteral("Memo"), {13, 322, 365, 153});
    Memo->setReadOnly(true);
    Memo->setTabChangesFocus(true);
    Memo->SetTextColor(platform::colors::Red);
    Memo->SetLines(ReportIntroduction());

    QWidget::setTabOrder(suiComboBox2, EdtLX);
    QWidget::setTabOrder(EdtLX, EdtZizhi);
    QWidget::setTabOrder(EdtZizhi, EdtGJ);
    QWidget::setTabOrder(EdtGJ, EdtLL);
    QWidget::setTabOrder(EdtLL, EdtDJ);
    QWidget::setTabOrder(EdtDJ, suiComboBox3);
    QWidget::setTabOrder(suiComboBox3, BtnStar);
    QWidget::setTabOrder(BtnStar, Memo);

    platform::Bind(BtnStar, &QPushButton::clicked, this, &ReportPage::BtnStarClick);
}

// The two lists keep their selections; only the edits and the memo are reset, the memo back to the
// introduction.
void ReportPage::Reset()
{
    EdtLX->clear();
    EdtZizhi->clear();
    EdtGJ->clear();
    EdtLL->clear();
    EdtDJ->clear();
    Memo->clear();
    Memo->SetLines(ReportIntroduction());
}

void ReportPage::BtnStarClick(QObject *)
{
    // The carry-level list's position feeds the no-pet check and its text the report's carry-level
    // line; the grade list's text is passed unchanged as the actual grade.
    const GrowthReportOutcome outcome = BuildGrowthReport(
        {suiComboBox2->currentIndex(), suiComboBox2->currentText(), EdtLX->text(), EdtZizhi->text(),
         EdtGJ->text(), EdtLL->text(), EdtDJ->text(), suiComboBox3->currentText()});
    if (!outcome.message.isEmpty()) {
        platform::ShowMessage(outcome.message);
        return;
    }
    // The memo is emptied only after a report was made, so each new report replaces the previous
    // one rather than extending it.
    Memo->clear();
    for (const QString &line : outcome.lines)
        Memo->AppendLine(line);
}

} // namespace growth
