#include "questionbank/text_folding/ranking.h"

#include "questionbank/text_folding/confusable_characters.h"

#include <algorithm>
#include <vector>

namespace questionbank {

namespace {

// Characters of the question outside the aligned part cost this much each:
// of two questions matching the query equally well, the one with less text
// besides comes first.
constexpr double kUnmatchedQuestionCost = 0.5;

// An approximate match must reach this share of the best score possible for
// the shorter of the two texts, and at least two matching characters.
constexpr double kLeastShare = 0.4;
constexpr int kLeastScore = 2 * kMatchGain;

} // namespace

LocalAlignment AlignLocally(QStringView query, QStringView text, TextOrigin origin)
{
    const bool read = origin == TextOrigin::Read;
    const qsizetype n = text.size();
    // One row of the score matrix, and for each cell where in the text the
    // alignment ending there began.
    std::vector<int> previous(size_t(n + 1), 0), current(size_t(n + 1), 0);
    std::vector<qsizetype> previousStart(size_t(n + 1), 0), currentStart(size_t(n + 1), 0);
    LocalAlignment best;
    for (qsizetype i = 1; i <= query.size(); ++i) {
        const QChar q = query.at(i - 1);
        current[0] = 0;
        currentStart[0] = 0;
        for (qsizetype j = 1; j <= n; ++j) {
            const QChar t = text.at(j - 1);
            const int gain = t == q ? kMatchGain : read && AreConfusable(t, q) ? kConfusableGain : -kChangeCost;
            const int diagonal = previous[size_t(j - 1)] + gain;
            const int up = previous[size_t(j)] - kChangeCost;
            const int left = current[size_t(j - 1)] - kChangeCost;
            int score = 0;
            qsizetype start = j; // an alignment beginning after this cell
            if (diagonal > score) {
                score = diagonal;
                start = previous[size_t(j - 1)] > 0 ? previousStart[size_t(j - 1)] : j - 1;
            }
            if (up > score) {
                score = up;
                start = previousStart[size_t(j)];
            }
            if (left > score) {
                score = left;
                start = currentStart[size_t(j - 1)];
            }
            current[size_t(j)] = score;
            currentStart[size_t(j)] = start;
            if (score > best.score) {
                best.score = score;
                best.textFirst = start;
                best.textEnd = j;
            }
        }
        std::swap(previous, current);
        std::swap(previousStart, currentStart);
    }
    return best;
}

double ExactScore(qsizetype queryLength, qsizetype questionLength)
{
    return 2.0 + double(queryLength) / double(std::max(questionLength, qsizetype(1)));
}

double InitialsScore(qsizetype queryLength, qsizetype questionLength)
{
    return 1.0 + double(queryLength) / double(std::max(questionLength, qsizetype(1)));
}

std::optional<double> ScoreQuestion(QStringView query, QStringView question, TextOrigin origin)
{
    if (query.isEmpty() || question.isEmpty())
        return std::nullopt;
    if (question.contains(query))
        return ExactScore(query.size(), question.size());
    const LocalAlignment alignment = AlignLocally(query, question, origin);
    const qsizetype shorter = std::min(query.size(), question.size());
    if (alignment.score < kLeastScore || alignment.score < kLeastShare * kMatchGain * double(shorter))
        return std::nullopt;
    const qsizetype unmatched = question.size() - (alignment.textEnd - alignment.textFirst);
    const double score = (alignment.score - kUnmatchedQuestionCost * double(unmatched))
                         / (double(kMatchGain) * double(query.size()));
    // Squeezed into [0, 1) without changing the order: questions with much
    // text besides the match go below 0.1.
    return score >= 0 ? std::min(0.1 + 0.9 * score, 0.999) : 0.1 / (1.0 - score);
}

} // namespace questionbank
