/*
 * A list model of lookup hits and the delegate that draws them. The model gives each hit's answer
 * and question, plus a secondary flag. That flag is true for every row after the first, and for
 * the first too when the best answer is only a guess. The delegate first draws the style's item
 * background without text. It then draws the answer in a larger bold font in at most 45% of the
 * row's width, and the elided question in the rest. Unselected rows draw secondary answers and
 * every question in the palette's placeholder colour.
 */
#include "questionbank/quick_lookup/lookup_result_model.h"

#include <QApplication>
#include <QPainter>

namespace {

constexpr int kPadding = 4;
// The answer takes at most this share of the item's width.
constexpr double kAnswerShare = 0.45;

} // namespace

LookupResultModel::LookupResultModel(QObject *parent) : QAbstractListModel(parent) {}

int LookupResultModel::rowCount(const QModelIndex &parent) const
{
    // A list has no children: any valid parent gets zero rows.
    return parent.isValid() ? 0 : int(hits_.size());
}

QVariant LookupResultModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= hits_.size())
        return {};
    const questionbank::LookupHit &hit = hits_.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        // Answer and question are joined by a full-width colon; answer A and question Q read
        // "A：Q".
        return hit.answer + QStringLiteral("：") + hit.question;
    case Qt::ToolTipRole:
        return hit.question;
    case QuestionRole:
        return hit.question;
    case AnswerRole:
        return hit.answer;
    case SecondaryRole:
        // Every row after the first is secondary; the first is too when the best answer is a
        // guess.
        return index.row() > 0 || bestIsGuess_;
    default:
        return {};
    }
}

void LookupResultModel::SetHits(QList<questionbank::LookupHit> hits)
{
    beginResetModel();
    hits_ = std::move(hits);
    // A new list clears the guess flag, so SetBestIsGuess must follow SetHits when the new best is
    // a guess.
    bestIsGuess_ = false;
    endResetModel();
}

void LookupResultModel::SetBestIsGuess(bool guess)
{
    if (bestIsGuess_ == guess)
        return;
    bestIsGuess_ = guess;
    // Only row 0's secondary flag depends on this, so only it is redrawn; with no hits nothing is
    // signalled.
    if (!hits_.isEmpty())
        emit dataChanged(index(0), index(0), {SecondaryRole});
}

LookupResultDelegate::LookupResultDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

// The best answer 1.25 times the list's font, a secondary one 1.1 times.
QFont LookupResultDelegate::AnswerFont(const QFont &base, bool secondary) const
{
    QFont font = base;
    font.setBold(true);
    const double scale = secondary ? 1.1 : 1.25;
    // Pixel-sized fonts scale in whole pixels (12 px gives 15 for the best answer, 13 for a
    // secondary one); other fonts scale their point size.
    if (font.pixelSize() > 0)
        font.setPixelSize(int(font.pixelSize() * scale));
    else
        font.setPointSizeF(font.pointSizeF() * scale);
    return font;
}

void LookupResultDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    // With the text cleared, the style draws only background, selection and focus, so the two-part
    // text below is not drawn twice.
    background.text.clear();
    const QWidget *widget = option.widget;
    QStyle *style = widget != nullptr ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    const bool selected = option.state & QStyle::State_Selected;
    const bool secondary = index.data(LookupResultModel::SecondaryRole).toBool();
    const QPalette::ColorRole textRole = selected    ? QPalette::HighlightedText
                                         : secondary ? QPalette::PlaceholderText
                                                     : QPalette::Text;
    const QRect area = option.rect.adjusted(kPadding, 0, -kPadding, 0);

    painter->save();
    const QFont answerFont = AnswerFont(option.font, secondary);
    const QFontMetrics answerMetrics(answerFont);
    const QString answer = answerMetrics.elidedText(index.data(LookupResultModel::AnswerRole).toString(),
                                                    Qt::ElideRight, int(area.width() * kAnswerShare));
    painter->setFont(answerFont);
    painter->setPen(option.palette.color(textRole));
    const int answerWidth = answerMetrics.horizontalAdvance(answer);
    painter->drawText(QRect(area.left(), area.top(), answerWidth, area.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, answer);

    // The question starts after the answer's drawn width plus 8 pixels, so a short answer leaves
    // it more room.
    const QRect questionArea = area.adjusted(answerWidth + 2 * kPadding, 0, 0, 0);
    const QFontMetrics questionMetrics(option.font);
    painter->setFont(option.font);
    // A selected row keeps HighlightedText for the question too.
    if (!selected)
        painter->setPen(option.palette.color(QPalette::PlaceholderText));
    painter->drawText(questionArea, Qt::AlignLeft | Qt::AlignVCenter,
                      questionMetrics.elidedText(index.data(LookupResultModel::QuestionRole).toString(),
                                                 Qt::ElideRight, questionArea.width()));
    painter->restore();
}

QSize LookupResultDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // Row height is the answer font's line height, with AnswerFont's default second argument, plus
    // 4 pixels; the width is the option's.
    return {option.rect.width(), QFontMetrics(AnswerFont(option.font)).height() + kPadding};
}
