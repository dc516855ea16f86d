/*
 * Keeps the raw texts of one search result and builds each numbered line "k-text" only when a view
 * asks for it. Rows can arrive in two steps. SetPending foretells rows still on the way, and
 * Extend then takes the whole list and inserts only its tail, so the selection and scroll position
 * survive. SetTexts and Take reset the views, and every change that drops a foretold count emits
 * ExpectedRowsChanged.
 */
#include "questionbank/search/search_result_model.h"

#include <utility>

#include <QSize>

SearchResultModel::SearchResultModel(int itemHeight, QObject *parent)
    : QAbstractListModel(parent), itemHeight_(itemHeight)
{
}

int SearchResultModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(texts_.size());
}

QVariant SearchResultModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= texts_.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return Line(index.row());
    case Qt::SizeHintRole:
        return QSize(itemWidth_, itemHeight_);
    default:
        return {};
    }
}

QString SearchResultModel::Line(qsizetype k) const
{
    // Row 3 holding "abc" gives "3-abc". k must name a held row.
    return QString::number(k) + QLatin1Char('-') + texts_.at(k);
}

QStringList SearchResultModel::Lines() const
{
    QStringList lines;
    lines.reserve(texts_.size());
    for (qsizetype k = 0; k < texts_.size(); ++k)
        lines.append(Line(k));
    return lines;
}

void SearchResultModel::SetTexts(QStringList texts)
{
    // Read before the reset, so the signal fires only when a foretold count is being dropped.
    const bool foretold = pending_ != 0;
    beginResetModel();
    texts_ = std::move(texts);
    pending_ = 0;
    endResetModel();
    if (foretold)
        emit ExpectedRowsChanged();
}

void SearchResultModel::SetPending(qsizetype lines)
{
    if (lines == pending_)
        return;
    pending_ = lines;
    emit ExpectedRowsChanged();
}

void SearchResultModel::Extend(QStringList whole)
{
    Q_ASSERT(whole.size() >= texts_.size());
    // With nothing shown yet there is no position to keep, so one reset is enough.
    if (texts_.isEmpty()) {
        SetTexts(std::move(whole));
        return;
    }
    const bool foretold = pending_ != 0;
    pending_ = 0;
    // Equal sizes insert nothing but still clear the pending count. For example, with 200 rows
    // held, a whole list of 5000 inserts rows 200 to 4999.
    if (whole.size() > texts_.size()) {
        beginInsertRows(QModelIndex(), int(texts_.size()), int(whole.size()) - 1);
        texts_ = std::move(whole);
        endInsertRows();
    }
    if (foretold)
        emit ExpectedRowsChanged();
}

void SearchResultModel::Clear()
{
    Take();
}

QStringList SearchResultModel::Take()
{
    // With nothing held or foretold, returns an empty list without resetting the views.
    if (texts_.isEmpty() && pending_ == 0)
        return {};
    const bool foretold = pending_ != 0;
    beginResetModel();
    QStringList texts = std::exchange(texts_, {});
    pending_ = 0;
    endResetModel();
    if (foretold)
        emit ExpectedRowsChanged();
    return texts;
}

void SearchResultModel::SetItemWidth(int width)
{
    if (width == itemWidth_)
        return;
    itemWidth_ = width;
    if (!texts_.isEmpty())
        emit dataChanged(index(0), index(static_cast<int>(texts_.size()) - 1), {Qt::SizeHintRole});
    emit ItemWidthChanged(width);
}
