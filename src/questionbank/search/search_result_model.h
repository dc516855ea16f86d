#pragma once

// One of the search page's two lists: the numbered lines of the latest
// search result ("k-text", k counting from 0), shown by a QListView. The
// model keeps the texts and numbers a line only when the view asks for it,
// so a result of ten thousand rows costs no ten thousand string copies. Every item has the same size, so the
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

    // Replaces all texts at once (one reset of the views).
    void SetTexts(QStringList texts);
    // Foretells `lines` more lines after the texts, still on their way: the
    // list's scroll bar stands for them at once (SearchListView), without a
    // row of the list being laid out for them. Replaces the count set before.
    void SetPending(qsizetype lines);
    // The lines held and foretold.
    qsizetype ExpectedRows() const { return texts_.size() + pending_; }
    // Takes `whole`, which begins with the texts held now, as the texts: the
    // views see the lines after those as added (a selection or a scroll
    // position in the lines already shown stays), no line is copied, and
    // nothing more is foretold.
    void Extend(QStringList whole);
    // Removes all lines; the item width stays.
    void Clear();
    // The same, handing the texts to the caller, who may free a large
    // result where freeing it costs the window nothing.
    QStringList Take();
    // The texts as stored, without numbers.
    const QStringList &Texts() const { return texts_; }
    // The numbered line of row k, and all of them.
    QString Line(qsizetype k) const;
    QStringList Lines() const;

    // The width of every item, which is the list's scrollable content width.
    void SetItemWidth(int width);
    int ItemWidth() const { return itemWidth_; }
    int ItemHeight() const { return itemHeight_; }

signals:
    void ItemWidthChanged(int width);
    void ExpectedRowsChanged();

private:
    QStringList texts_;
    qsizetype pending_ = 0; // lines foretold after the texts
    int itemHeight_;
    int itemWidth_ = 0;
};
