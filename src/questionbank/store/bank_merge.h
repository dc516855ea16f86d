#pragma once

// Bringing the questions of another bank, or of a file of question+answer
// lines, into the bank: only the rows it does not hold yet (same question
// and same answer), so that merging the same source twice adds nothing.

#include "questionbank/store/bank_file.h"

#include <QList>
#include <QString>

namespace platform::db {
class Connection;
}

namespace questionbank {

struct MergeSource {
    QList<QuestionRow> rows;
    int linesWithoutPlus = 0; // text lines with no "+", not read as questions
};

// The largest bank merged from: several times the largest bank players have.
inline constexpr qint64 kMaxMergedBankBytes = qint64(2) * 1024 * 1024 * 1024;

// Reads `path`: a bank file (known by its first 16 bytes), read from a
// scratch copy so that the file itself is never written, or else a text of
// question+answer lines (question_file.h). Raises platform::Error with a
// Chinese message when the file is not a regular file, is too large, cannot
// be read or is a bank that does not open; a pipe or a device is refused
// before anything is read from it.
MergeSource ReadMergeSource(const QString &path);

struct MergeResult {
    int added = 0;
    int skipped = 0; // already in the bank, or repeated in the source
};

// Stores those of `rows` the bank does not hold yet, in order, in one
// transaction: all of them or, on an error, none.
MergeResult MergeRows(platform::db::Connection &connection, const QList<QuestionRow> &rows);

} // namespace questionbank
