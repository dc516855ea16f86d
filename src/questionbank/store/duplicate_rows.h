#pragma once

// Finding, among rows about to be stored, those the bank already holds: the
// same question and the same answer, character for character. A row that
// repeats an earlier row of the same batch counts too, since once that
// earlier one is stored the bank holds it.

#include "questionbank/store/bank_file.h"

#include <QList>

namespace platform::db {
class Connection;
}

namespace questionbank {

// How the bank is looked up. Both give the same marks; they differ in cost.
enum class DuplicateLookup {
    Index, // one search-index query per row: cheap for a few rows
    Scan,  // one pass over the whole bank: cheap for many rows
};

// For each of `rows`, whether it is a duplicate. The lookup is chosen from
// the number of rows and whether the bank has its search index.
QList<bool> MarkDuplicates(platform::db::Connection &connection, const QList<QuestionRow> &rows);
QList<bool> MarkDuplicates(platform::db::Connection &connection, const QList<QuestionRow> &rows,
                           DuplicateLookup lookup);

// The number of marks set, and the rows whose mark is not set.
int CountMarked(const QList<bool> &marks);
QList<QuestionRow> WithoutMarked(const QList<QuestionRow> &rows, const QList<bool> &marks);

} // namespace questionbank
