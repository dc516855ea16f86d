#pragma once

// What the player is told about the best match of a lookup, in a few words:
// the answer, the question it belongs to, the option to choose when the text
// looked up carried options ("选 C：李渊"), and whether the match is so much
// weaker than a real one that it is only a guess ("可能是"). The answer
// bubble over the game and the line above 速查's list say the same.

#include <QString>
#include <QStringList>

namespace questionbank {

struct BestAnswer {
    QString answer;
    QString question;
    QString option; // "选 C：李渊", or empty
    bool guess = false;
};

// The best match of `text` (the question `question` with `answer`, scored
// `score` by the lookup's ranking) told as a BestAnswer. `optionTexts` are
// the option buttons a reader found, if any; otherwise the options come from
// `text` itself.
BestAnswer DescribeBestAnswer(const QString &text, const QStringList &optionTexts, const QString &question,
                              const QString &answer, double score);

// Whether a match scored `score` of `question` for `text` is only a guess: an
// approximate match (neither text holds the other) that covers much less of
// the shorter text than a question read with a wrong character or two.
bool IsGuess(const QString &text, const QString &question, double score);

// The headline: the option to choose, or else the answer.
QString Headline(const BestAnswer &best);

// "可能是", put before a guess.
QString GuessText();

} // namespace questionbank
