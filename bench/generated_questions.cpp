/*
 * Makes the random question and answer texts the benchmark banks hold. Each character is one of
 * kAscii one time in eight, otherwise one of the kCommonCount characters from kCommonFirst. The
 * shared generator is drawn from in a fixed order, so the same seed gives the same rows.
 */
#include "generated_questions.h"

namespace benchbank {

namespace {

const QString kAscii = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 ?");

} // namespace

QChar CommonCharacter(QRandomGenerator &random)
{
    return QChar(char16_t(kCommonFirst + random.bounded(kCommonCount)));
}

QString RandomText(QRandomGenerator &random, int length)
{
    QString s;
    s.reserve(length);
    for (int i = 0; i < length; ++i) {
        // bounded(8) gives 0 to 7, so only a 0 picks ASCII.
        if (random.bounded(8) == 0)
            s.append(kAscii.at(int(random.bounded(int(kAscii.size())))));
        else
            s.append(CommonCharacter(random));
    }
    return s;
}

QList<questionbank::QuestionRow> GenerateRows(int count, QRandomGenerator &random)
{
    QList<questionbank::QuestionRow> rows;
    rows.reserve(count);
    // bounded(33) gives questions of 8 to 40 characters, and bounded(12) gives answers of 1 to 12.
    for (int i = 0; i < count; ++i)
        rows.append({RandomText(random, 8 + int(random.bounded(33))),
                     RandomText(random, 1 + int(random.bounded(12)))});
    return rows;
}

} // namespace benchbank
