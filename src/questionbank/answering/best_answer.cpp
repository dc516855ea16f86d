#include "questionbank/answering/best_answer.h"

#include "questionbank/answering/option_naming.h"
#include "questionbank/text_folding/ranking.h"
#include "questionbank/text_folding/text_fold.h"

#include <algorithm>

namespace questionbank {

namespace {

// A question read off the screen with a wrong character or two still covers
// nine tenths of the shorter text; below this share a match is a guess.
constexpr double kSureShare = 0.75;
// Scores from here up are a question holding the text, or its pinyin
// initials (ranking.h): never a guess.
constexpr double kHeldScore = 1.0;

} // namespace

bool IsGuess(const QString &text, const QString &question, double score)
{
    if (score >= kHeldScore)
        return false;
    const QString foldedText = FoldText(text);
    const QString foldedQuestion = FoldText(question);
    if (foldedText.isEmpty() || foldedQuestion.isEmpty())
        return true;
    if (foldedText.contains(foldedQuestion) || foldedQuestion.contains(foldedText))
        return false;
    const qsizetype shorter = std::min(foldedText.size(), foldedQuestion.size());
    const double share = double(AlignLocally(foldedText, foldedQuestion).score) / (double(kMatchGain) * double(shorter));
    return share < kSureShare;
}

BestAnswer DescribeBestAnswer(const QString &text, const QStringList &optionTexts, const QString &question,
                              const QString &answer, double score)
{
    return {answer, question, NameOption(text, answer, optionTexts), IsGuess(text, question, score)};
}

QString Headline(const BestAnswer &best)
{
    return best.option.isEmpty() ? best.answer : best.option;
}

QString GuessText()
{
    return QStringLiteral("可能是");
}

} // namespace questionbank
