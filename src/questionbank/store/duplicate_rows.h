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
// Either holds one row's texts at a time, never more.
enum class DuplicateLookup {
    Key,  // the rows under each row's key (key_index.h), and the rows not
          // keyed yet by their texts: cheap at any size
    Scan, // every row of the bank compared: for a bank without the key index
};

// For each of `rows`, whether it is a duplicate: by key when the bank has
// its key index, else by a scan.
QList<bool> MarkDuplicates(platform::db::Connection &connection, const QList<QuestionRow> &rows);
QList<bool> MarkDuplicates(platform::db::Connection &connection, const QList<QuestionRow> &rows,
                           DuplicateLookup lookup);

// The number of marks set, and the rows whose mark is not set.
int CountMarked(const QList<bool> &marks);
QList<QuestionRow> WithoutMarked(const QList<QuestionRow> &rows, const QList<bool> &marks);

} // namespace questionbank
