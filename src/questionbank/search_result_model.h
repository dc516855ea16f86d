#pragma once

// One of the search page's two lists: the numbered lines of the latest
// search result, shown by a QListView. Every item has the same size, so the
// view lays out a hundred thousand lines as fast as ten: the item height of
// the list box (13 pixels) and, as item width, the list's horizontal extent
// (0 when the list has none).

#include <QAbstractListModel>
#include <QStringList>

class SearchResultModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit SearchResultModel(int itemHeight, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    // Replaces all lines at once (one reset of the views).
    void SetLines(QStringList lines);
    // Removes all lines; the item width stays.
    void Clear();
    const QStringList &Lines() const { return lines_; }

    // The width of every item, which is the list's scrollable content width.
    void SetItemWidth(int width);
    int ItemWidth() const { return itemWidth_; }

signals:
    void ItemWidthChanged(int width);

private:
    QStringList lines_;
    int itemHeight_;
    int itemWidth_ = 0;
};
