#include "questionbank/answering/option_naming.h"

#include "questionbank/text_folding/ranking.h"
#include "questionbank/text_folding/text_fold.h"

#include <algorithm>

namespace questionbank {

namespace {

constexpr int kMostOptions = 4;

// An option text this close to the answer (share of the best alignment
// possible) names its option when no other comes near it.
constexpr double kCloseShare = 0.6;
constexpr double kClearLead = 0.2;

// A letter that may start an option where it stands.
struct Marker {
    qsizetype start = 0; // the letter, or the bracket before it
    qsizetype textStart = 0; // the option's text, after the separator
    int index = 0; // 0 for A
};

// 0 to 3 for A to D (ASCII or full-width capitals), 4 to 7 for a to d, -1
// for anything else.
int LetterIndex(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'A' && u <= u'D')
        return u - u'A';
    if (u >= u'Ａ' && u <= u'Ｄ')
        return u - u'Ａ';
    if (u >= u'a' && u <= u'd')
        return 4 + (u - u'a');
    return -1;
}

// 'A' for 0, 'B' for 1 ...
QChar OptionLetter(qsizetype index)
{
    return QChar(char16_t(u'A' + index));
}

bool IsOpeningBracket(QChar c)
{
    return QStringLiteral("(（[【").contains(c);
}

bool IsSeparatingMark(QChar c)
{
    return QStringLiteral(".．、)）]】:：").contains(c);
}

bool IsBlank(QChar c)
{
    return c.isSpace() && c != QLatin1Char('\n');
}

// Whether the character before a letter lets it start an option: the start
// of the text, a blank or punctuation, or a character that is no ASCII
// letter or digit (a Chinese question runs straight into "A.").
bool MayPrecedeMarker(const QString &text, qsizetype at)
{
    if (at < 0)
        return true;
    const QChar c = text.at(at);
    return !(c.unicode() < 128 && c.isLetterOrNumber());
}

std::optional<Marker> MarkerAt(const QString &text, qsizetype at)
{
    qsizetype letterAt = at;
    const bool bracketed = IsOpeningBracket(text.at(at));
    if (bracketed)
        ++letterAt;
    if (letterAt >= text.size() || !MayPrecedeMarker(text, at - 1))
        return std::nullopt;
    int index = LetterIndex(text.at(letterAt));
    if (index < 0)
        return std::nullopt;
    const bool lowerCase = index >= kMostOptions;
    index %= kMostOptions;
    qsizetype after = letterAt + 1;
    bool separated = false;
    if (after < text.size() && IsSeparatingMark(text.at(after))) {
        separated = true;
        ++after;
    } else if (!lowerCase && !bracketed) {
        // "A 李渊": a blank alone separates a capital letter.
        while (after < text.size() && IsBlank(text.at(after))) {
            separated = true;
            ++after;
        }
    }
    if (!separated)
        return std::nullopt;
    while (after < text.size() && IsBlank(text.at(after)))
        ++after;
    return Marker{at, after, index};
}

// The text of an option from its start to the next marker or the line's end,
// without blanks and the separating punctuation around it.
QString OptionText(const QString &text, qsizetype from, qsizetype to)
{
    const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), from);
    if (lineEnd >= 0 && lineEnd < to)
        to = lineEnd;
    QString option = text.mid(from, to - from).trimmed();
    static const QString kTrailing = QStringLiteral(",，;；、");
    while (!option.isEmpty() && kTrailing.contains(option.back()))
        option.chop(1);
    return option.trimmed();
}

// The longest run of markers A, B, C, D in order; of runs equally long the
// last one (the options follow the question, which may hold a letter too).
QList<Marker> LongestRun(const QList<Marker> &markers)
{
    QList<Marker> best;
    for (qsizetype first = 0; first < markers.size(); ++first) {
        if (markers.at(first).index != 0)
            continue;
        QList<Marker> run{markers.at(first)};
        for (qsizetype next = first + 1; next < markers.size() && run.size() < kMostOptions; ++next) {
            if (markers.at(next).index == run.size())
                run.append(markers.at(next));
        }
        if (run.size() >= best.size())
            best = run;
    }
    return best;
}

QList<AnswerOption> LetteredOptions(const QString &text)
{
    QList<Marker> markers;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (const std::optional<Marker> marker = MarkerAt(text, at))
            markers.append(*marker);
    }
    const QList<Marker> run = LongestRun(markers);
    if (run.size() < 2)
        return {};
    QList<AnswerOption> options;
    for (qsizetype i = 0; i < run.size(); ++i) {
        const qsizetype end = i + 1 < run.size() ? run.at(i + 1).start : text.size();
        const QString option = OptionText(text, run.at(i).textStart, end);
        if (option.isEmpty())
            return {}; // "A. B. C." with nothing between is no option list
        options.append({OptionLetter(i), option});
    }
    return options;
}

bool EndsQuestion(const QString &line)
{
    static const QString kQuestionEnds = QStringLiteral("？?：:");
    return !line.isEmpty() && kQuestionEnds.contains(line.back());
}

// Two to four lines after the question's last line, which ends in "？" or
// "：", lettered by their place.
QList<AnswerOption> OptionsOnLines(const QString &text)
{
    QStringList lines;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            lines.append(trimmed);
    }
    for (qsizetype question = 0; question < lines.size(); ++question) {
        const qsizetype following = lines.size() - question - 1;
        if (EndsQuestion(lines.at(question)) && following >= 2 && following <= kMostOptions)
            return OptionsFromTexts(lines.mid(question + 1));
    }
    return {};
}

// How much of the longer text the best alignment of the two covers.
double CloseShare(const QString &foldedA, const QString &foldedB)
{
    const qsizetype longer = std::max(foldedA.size(), foldedB.size());
    if (longer == 0)
        return 0;
    return double(AlignLocally(foldedA, foldedB).score) / (double(kMatchGain) * double(longer));
}

// The only option for which `holds` is true, or none (no option, or two).
template <typename Holds>
std::optional<qsizetype> OnlyOption(const QStringList &folded, Holds holds)
{
    std::optional<qsizetype> found;
    for (qsizetype i = 0; i < folded.size(); ++i) {
        if (!holds(folded.at(i)))
            continue;
        if (found)
            return std::nullopt;
        found = i;
    }
    return found;
}

} // namespace

QList<AnswerOption> OptionsInText(const QString &text)
{
    QString unified = text;
    unified.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QList<AnswerOption> lettered = LetteredOptions(unified);
    return lettered.isEmpty() ? OptionsOnLines(unified) : lettered;
}

QList<AnswerOption> OptionsFromTexts(const QStringList &texts)
{
    QList<AnswerOption> options;
    for (const QString &text : texts) {
        if (options.size() == kMostOptions)
            break;
        const QString trimmed = text.trimmed();
        QChar letter = OptionLetter(options.size());
        QString option = trimmed;
        if (!trimmed.isEmpty()) {
            if (const std::optional<Marker> marker = MarkerAt(trimmed, 0)) {
                letter = OptionLetter(marker->index);
                option = trimmed.mid(marker->textStart).trimmed();
            }
        }
        options.append({letter, option});
    }
    return options;
}

std::optional<AnswerOption> OptionHoldingAnswer(const QList<AnswerOption> &options, const QString &answer)
{
    const QString foldedAnswer = FoldText(answer);
    if (foldedAnswer.isEmpty())
        return std::nullopt;
    QStringList folded;
    for (const AnswerOption &option : options)
        folded.append(FoldText(option.text));

    const auto equal = [&](const QString &option) { return option == foldedAnswer; };
    const auto holding = [&](const QString &option) {
        // An option held by the answer counts from two characters on: "1" is
        // in "15" without being it. An option holding the answer and much
        // more besides is several options read as one (their letters misread,
        // "B.杨坚5.李渊0.赵匡胤"): naming it would send the player to the wrong
        // button.
        return !option.isEmpty()
               && ((option.contains(foldedAnswer) && option.size() <= 2 * foldedAnswer.size() + 2)
                   || (option.size() >= 2 && foldedAnswer.contains(option)));
    };
    // Equal to it: the clearest case; two equal options name none.
    if (std::count_if(folded.cbegin(), folded.cend(), equal) > 0) {
        const std::optional<qsizetype> only = OnlyOption(folded, equal);
        return only ? std::optional(options.at(*only)) : std::nullopt;
    }
    if (std::count_if(folded.cbegin(), folded.cend(), holding) > 0) {
        const std::optional<qsizetype> only = OnlyOption(folded, holding);
        return only ? std::optional(options.at(*only)) : std::nullopt;
    }
    // A misread character: the one option clearly closest.
    qsizetype best = -1;
    double bestShare = 0;
    double secondShare = 0;
    for (qsizetype i = 0; i < folded.size(); ++i) {
        const double share = CloseShare(foldedAnswer, folded.at(i));
        if (share > bestShare) {
            secondShare = bestShare;
            bestShare = share;
            best = i;
        } else if (share > secondShare) {
            secondShare = share;
        }
    }
    if (best >= 0 && bestShare >= kCloseShare && bestShare - secondShare >= kClearLead)
        return options.at(best);
    return std::nullopt;
}

QString OptionNamingText(const AnswerOption &option)
{
    return QStringLiteral("选 %1：%2").arg(option.letter, option.text);
}

QString NameOption(const QString &text, const QString &answer, const QStringList &optionTexts)
{
    const QList<AnswerOption> options = optionTexts.isEmpty() ? OptionsInText(text) : OptionsFromTexts(optionTexts);
    const std::optional<AnswerOption> holding = OptionHoldingAnswer(options, answer);
    return holding ? OptionNamingText(*holding) : QString();
}

} // namespace questionbank
