#pragma once

// The key of a question row: a 64-bit hash of its question and answer that
// the bank keeps for every row (key_index.h), so that finding the rows equal
// to a given one reads the few rows under its key instead of every row.
// Equal rows have equal keys; two different rows may share a key, so rows
// found by key are still compared text by text.
//
// The key is stored in the bank file and must come out the same in every
// version of the program and on every platform. It is XXH3, 64 bits, seed 0
// (the xxHash library), over
//
//   L(q) q L(a) a
//
// where q and a are the exact UTF-8 bytes of question and answer as the
// engine holds them (a NUL is a byte like any other) and L(x) is the length
// of x in bytes as 8 bytes, least significant first: the lengths keep
// ("ab", "c") and ("a", "bc") apart. The 64 bits are stored as the engine's
// signed integer (two's complement).

#include "platform/scoped_stand_in.h"
#include "questionbank/store/bank_file.h"

#include <QByteArrayView>
#include <QtGlobal>

namespace questionbank {

qint64 RowKey(QByteArrayView question, QByteArrayView answer);
// The key of `row` as the program stores it (its texts as UTF-8).
qint64 RowKey(const QuestionRow &row);

// ---- for tests ----

class RowKeyFunction {
public:
    virtual ~RowKeyFunction() = default;
    virtual qint64 Key(QByteArrayView question, QByteArrayView answer) const = 0;
};

// While one lives, keys keep only the lowest `bits` bits of the real key,
// so that different rows share keys as often as a test needs: every lookup
// by key must still find exactly the equal rows. Install it before the bank
// the test uses is made.
class ScopedNarrowRowKeys : public platform::ScopedStandIn<RowKeyFunction> {
public:
    explicit ScopedNarrowRowKeys(int bits) : mask_((quint64(1) << bits) - 1) {}
    qint64 Key(QByteArrayView question, QByteArrayView answer) const override;

private:
    quint64 mask_;
};

} // namespace questionbank
