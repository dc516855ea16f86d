#pragma once

// Question-answer lines: the one-line form "question+answer" that the marked
// export writes and the batch import reads back.

#include "questionbank/store/bank_file.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace questionbank {

// The lines of a text, split at its line breaks: CR LF, a bare LF or a bare
// CR (files saved on old Macs). A final line break ends the last line and adds no empty line;
// empty lines between other lines are lines. An empty text has no lines.
QStringList SplitIntoLines(const QString &text);

// Splits one line at its first ASCII "+": the question is what comes before
// it and the answer what comes after it, nothing trimmed. A line without "+"
// has an empty question and is all answer.
QuestionRow SplitQuestionLine(const QString &line);

// What a line without "+" becomes when a text is read as question rows.
enum class LineWithoutPlus {
    AnswerOnly, // a row with an empty question: the batch import keeps every line
    Skipped,    // no row: a bank's source text has empty lines and comments
};

// The lines of `text` as question rows, in order.
QList<QuestionRow> ParseQuestionLines(const QString &text, LineWithoutPlus rule);

// "question+answer".
QString FormatQuestionLine(const QString &question, const QString &answer);

} // namespace questionbank
