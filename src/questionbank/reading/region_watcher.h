#pragma once

// Automatic reading's eye: told what the question's region shows a few times
// a second, it says when to read it, so that each new question is read once,
// as soon as it holds still, and an unchanged region is never read again.
//
//  - Each look's picture is reduced to a small grey signature: the mean of
//    every cell of kCellSize × kCellSize pixels. Comparing two signatures
//    costs little; the recognizer is never run to find out whether anything
//    changed.
//  - A look differs from another when some cell's mean moved by more than
//    kCellTolerance grey levels.
//  - A reading is due when the look differs from the picture read last and
//    equals the look before it (the change holds still). After a change the
//    next look comes sooner, so a new question is read quickly.
//  - A reading that gives the text read before shows that the cells which
//    changed carry no question (a countdown, a highlighted button): they are
//    left out of later comparisons. When there are too many such cells
//    (an animated ground), readings of the same text are spaced out instead.
//
// The watcher holds no timer and no clock of its own: the caller looks when
// NextLookAt() says and passes the time, so tests drive it with a fake clock.

#include <QImage>
#include <QString>
#include <QtGlobal>
#include <vector>

namespace questionbank {

class RegionWatcher {
public:
    static constexpr int kCellSize = 4;
    static constexpr int kCellTolerance = 12;

    struct Timing {
        qint64 lookIntervalMs = 250;   // looks while nothing changes
        qint64 settleIntervalMs = 100; // the next look after a change
        qint64 firstRepeatGapMs = 1000; // readings of an unchanged text spaced out from ...
        qint64 longestRepeatGapMs = 8000; // ... up to this
    };

    RegionWatcher() : RegionWatcher(Timing{}) {}
    explicit RegionWatcher(const Timing &timing);

    // When the next look is due, on the caller's clock (milliseconds).
    qint64 NextLookAt() const { return nextLookAt_; }

    // Looks at `picture`, taken at `nowMs`: true when it is to be read now.
    // The caller then reads it and tells ReadingGave() the text.
    bool Look(const QImage &picture, qint64 nowMs);

    // The text the reading asked for by Look() gave (empty: none).
    void ReadingGave(const QString &text, qint64 nowMs);

    // `picture` was read by other means (the reading key, a new region read
    // at once): a look showing the same does not read it again.
    void AlreadyRead(const QImage &picture);

    // Starts afresh (the region moved to other pixels): the next picture that
    // holds still is read.
    void Reset();

    // The cells left out of comparisons, for tests.
    int IgnoredCells() const;

    // The signature of a picture: one grey level per cell, row by row.
    struct Signature {
        int columns = 0;
        int rows = 0;
        std::vector<quint8> cells;
        bool operator==(const Signature &) const = default;
    };
    static Signature SignatureOf(const QImage &picture);

private:
    // Whether `a` and `b` differ in a cell not ignored; the differing cells
    // are collected into `changed` when it is given.
    bool Differ(const Signature &a, const Signature &b, std::vector<int> *changed = nullptr) const;

    Timing timing_;
    Signature previousLook_; // empty before the first look
    Signature lastRead_;     // empty until something was read
    Signature pendingRead_;  // the look being read
    QString lastText_;
    bool reading_ = false;
    std::vector<bool> ignored_;
    qint64 nextLookAt_ = 0;
    qint64 repeatGapMs_ = 0;   // the least time between readings while the text stays the same
    qint64 lastReadAt_ = -1;
};

} // namespace questionbank
