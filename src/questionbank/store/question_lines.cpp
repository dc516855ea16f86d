/*
 * Splits question-file text into lines and each line into a question and answer at its first plus
 * sign; FormatQuestionLine joins a pair back with a plus.
 */
#include "questionbank/store/question_lines.h"

namespace questionbank {

QStringList SplitIntoLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && text.at(end) != QLatin1Char('\n') && text.at(end) != QLatin1Char('\r'))
            ++end;
        lines.append(text.mid(start, end - start));
        // A \r\n pair ends one line, while a lone \r or \n each end one, so "a\r\nb\rc" gives a,
        // b, c; a trailing break adds no empty line, but "a\n\nb" keeps the empty middle one.
        if (end + 1 < text.size() && text.at(end) == QLatin1Char('\r') && text.at(end + 1) == QLatin1Char('\n'))
            ++end;
        start = end + 1;
    }
    return lines;
}

QuestionRow SplitQuestionLine(const QString &line)
{
    const qsizetype plus = line.indexOf(QLatin1Char('+'));
    if (plus < 0)
        return {QString(), line};
    return {line.left(plus), line.mid(plus + 1)};
}

QList<QuestionRow> ParseQuestionLines(const QString &text, LineWithoutPlus rule)
{
    QList<QuestionRow> rows;
    const QStringList lines = SplitIntoLines(text);
    rows.reserve(lines.size());
    for (const QString &line : lines) {
        if (rule == LineWithoutPlus::Skipped && !line.contains(QLatin1Char('+')))
            continue;
        rows.append(SplitQuestionLine(line));
    }
    return rows;
}

QString FormatQuestionLine(const QString &question, const QString &answer)
{
    return question + QLatin1Char('+') + answer;
}

} // namespace questionbank
