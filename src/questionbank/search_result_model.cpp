/*
 * Holds the finished numbered lines of one search result for a QListView. Every row reports the
 * same size (a fixed height and a shared width), so a width change touches only the size-hint
 * role.
 */
#include "questionbank/search_result_model.h"

#include <QSize>

SearchResultModel::SearchResultModel(int itemHeight, QObject *parent)
    : QAbstractListModel(parent), itemHeight_(itemHeight)
{
}

int SearchResultModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

QVariant SearchResultModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= lines_.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return lines_.at(index.row());
    case Qt::SizeHintRole:
        return QSize(itemWidth_, itemHeight_);
    default:
        return {};
    }
}

void SearchResultModel::SetLines(QStringList lines)
{
    beginResetModel();
    lines_ = std::move(lines);
    endResetModel();
}

void SearchResultModel::Clear()
{
    // Skips the reset when the list is already empty, sparing the views a relayout.
    if (lines_.isEmpty())
        return;
    beginResetModel();
    lines_.clear();
    endResetModel();
}

void SearchResultModel::SetItemWidth(int width)
{
    if (width == itemWidth_)
        return;
    itemWidth_ = width;
    // An empty list has no row 0 to name, so no dataChanged is sent, but the width signal still
    // goes out.
    if (!lines_.isEmpty())
        emit dataChanged(index(0), index(static_cast<int>(lines_.size()) - 1), {Qt::SizeHintRole});
    emit ItemWidthChanged(width);
}
