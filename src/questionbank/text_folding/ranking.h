#pragma once

// How well a stored question answers a lookup, from the two folded texts
// alone (text_fold.h). One number orders every result: a question that holds
// the whole query comes first (score above 2), then a question whose pinyin
// initials hold a run of letters typed (above 1), then questions that match
// approximately (below 1), best first within each kind.

#include <QStringView>
#include <optional>

namespace questionbank {

// Scores of the approximate match: a character aligned with the same one
// gains, a changed, missing or extra character costs.
inline constexpr int kMatchGain = 2;
inline constexpr int kChangeCost = 1;
// Text read off the screen: a character aligned with one the recognizer
// takes it for (confusable_characters.h) gains this much.
inline constexpr int kConfusableGain = 1;

// Where the text looked up comes from: typed (or pasted), every character
// is what it is; read off the screen, characters of similar shape are
// near-equal.
enum class TextOrigin { Typed, Read };

struct LocalAlignment {
    int score = 0;        // best local alignment score, 0 when nothing matches
    qsizetype textFirst = 0; // the aligned span of the text: [textFirst, textEnd)
    qsizetype textEnd = 0;
};

// The best local alignment of any part of `query` with any part of `text`
// (Smith-Waterman, linear costs).
LocalAlignment AlignLocally(QStringView query, QStringView text, TextOrigin origin = TextOrigin::Typed);

// The score of a question whose folded text contains the folded query.
double ExactScore(qsizetype queryLength, qsizetype questionLength);
// The score of a question whose initials contain the letters typed.
double InitialsScore(qsizetype queryLength, qsizetype questionLength);

// The score of `question` for `query` (both folded): ExactScore when the
// question contains the query, otherwise an approximate score in [0, 1), or
// nothing when too little of the shorter text is matched to be a likely
// answer.
std::optional<double> ScoreQuestion(QStringView query, QStringView question,
                                    TextOrigin origin = TextOrigin::Typed);

} // namespace questionbank
