#include "questionbank/store/row_key.h"

// The library's functions inlined here: the key of a short row costs a few
// dozen cycles, and the program needs no shared library for it.
#define XXH_INLINE_ALL
#include <xxhash.h>

#include <array>

namespace questionbank {

namespace {

std::array<unsigned char, 8> LittleEndianLength(QByteArrayView text)
{
    const quint64 length = quint64(text.size());
    std::array<unsigned char, 8> bytes{};
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<unsigned char>(length >> (8 * i));
    return bytes;
}

qint64 Xxh3Key(QByteArrayView question, QByteArrayView answer)
{
    // Fed in pieces, the same value as over the four pieces laid end to
    // end, without copying a long text.
    XXH3_state_t state;
    XXH3_64bits_reset(&state);
    const auto questionLength = LittleEndianLength(question);
    const auto answerLength = LittleEndianLength(answer);
    XXH3_64bits_update(&state, questionLength.data(), questionLength.size());
    XXH3_64bits_update(&state, question.data(), size_t(question.size()));
    XXH3_64bits_update(&state, answerLength.data(), answerLength.size());
    XXH3_64bits_update(&state, answer.data(), size_t(answer.size()));
    return qint64(XXH3_64bits_digest(&state));
}

} // namespace

qint64 RowKey(QByteArrayView question, QByteArrayView answer)
{
    if (const RowKeyFunction *standIn = ScopedNarrowRowKeys::Installed())
        return standIn->Key(question, answer);
    return Xxh3Key(question, answer);
}

qint64 RowKey(const QuestionRow &row)
{
    return RowKey(row.question.toUtf8(), row.answer.toUtf8());
}

qint64 ScopedNarrowRowKeys::Key(QByteArrayView question, QByteArrayView answer) const
{
    return qint64(quint64(Xxh3Key(question, answer)) & mask_);
}

} // namespace questionbank
