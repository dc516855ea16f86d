#pragma once

// Which of the question's candidates read off a panel (panel_layout.h) is
// the question: the one whose best match in the bank is strongest. A
// candidate is as strong as the share of the longer of the two texts, it or
// its best match, that the two have in common: a line that is only the end of
// a question, or a whole read with a button glued to it, is weaker than the
// question's own lines read with a wrong character.

#include <QString>
#include <QStringList>
#include <functional>

namespace questionbank {

// How strongly `question` (a bank's best match) answers `candidate`, 0 to 1.
double CandidateStrength(const QString &candidate, const QString &question);

// The index of the strongest candidate; `bestMatch` gives a candidate's best
// match in the bank (empty when there is none). Of two equally strong the
// earlier wins; 0 when nothing matches any.
qsizetype StrongestCandidate(const QStringList &candidates,
                             const std::function<QString(const QString &)> &bestMatch);

} // namespace questionbank
