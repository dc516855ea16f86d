/*
 * Scores each question candidate against its best bank match and picks the one whose match is
 * strongest.
 */
#include "questionbank/reading/question_choice.h"

#include "questionbank/text_folding/ranking.h"
#include "questionbank/text_folding/text_fold.h"

#include <algorithm>

namespace questionbank {

double CandidateStrength(const QString &candidate, const QString &question)
{
    const QString c = FoldText(candidate);
    const QString q = FoldText(question);
    if (c.isEmpty() || q.isEmpty())
        return 0;
    const qsizetype longer = std::max(c.size(), q.size());
    // Both texts are folded first, and the local alignment score is divided by kMatchGain times
    // the longer folded length, so a short fragment cannot rank as high as a whole question.
    return double(AlignLocally(c, q, TextOrigin::Read).score) / (double(kMatchGain) * double(longer));
}

qsizetype StrongestCandidate(const QStringList &candidates,
                             const std::function<QString(const QString &)> &bestMatch)
{
    qsizetype best = 0;
    double bestStrength = 0;
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        const QString match = bestMatch(candidates.at(i));
        if (match.isEmpty())
            continue;
        const double strength = CandidateStrength(candidates.at(i), match);
        // A strict comparison lets the earlier candidate win ties, and candidates scoring 0 are
        // never picked, leaving index 0.
        if (strength > bestStrength) {
            bestStrength = strength;
            best = i;
        }
    }
    return best;
}

} // namespace questionbank
