#pragma once

// The quick-lookup window's result list: one item per lookup hit, the answer
// drawn large and bold beside its question (LookupResultDelegate). The best
// match stands out; the lower-ranked ones, and a best match that is only a
// guess, look secondary (grey, the answer less large).

#include "questionbank/store/question_lookup.h"

#include <QAbstractListModel>
#include <QStyledItemDelegate>

class LookupResultModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        QuestionRole = Qt::UserRole + 1,
        AnswerRole,
        SecondaryRole // bool: drawn as a secondary result
    };

    explicit LookupResultModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    // Display text "answer：question", for screen readers and copying; the
    // two texts by their own roles.
    QVariant data(const QModelIndex &index, int role) const override;

    void SetHits(QList<questionbank::LookupHit> hits);
    const QList<questionbank::LookupHit> &Hits() const { return hits_; }
    // Whether the first hit is only a guess (then it looks secondary too).
    void SetBestIsGuess(bool guess);

private:
    QList<questionbank::LookupHit> hits_;
    bool bestIsGuess_ = false;
};

// Draws an item as its answer (bold, larger) followed by its question, cut
// with "…" at the right edge.
class LookupResultDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit LookupResultDelegate(QObject *parent = nullptr);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QFont AnswerFont(const QFont &base, bool secondary = false) const;
};
