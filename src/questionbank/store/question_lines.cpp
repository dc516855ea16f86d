#include "questionbank/store/question_lines.h"

namespace questionbank {

QStringList SplitIntoLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype lf = text.indexOf(QLatin1Char('\n'), start);
        if (lf < 0) {
            lines.append(text.mid(start));
            break;
        }
        qsizetype end = lf;
        if (end > start && text.at(end - 1) == QLatin1Char('\r'))
            --end;
        lines.append(text.mid(start, end - start));
        start = lf + 1;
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
