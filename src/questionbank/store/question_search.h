#pragma once

// The keyword search of the question bank: every row of t_faq whose question
// contains the keyword, in rowid order. The keyword is a LIKE pattern
// fragment: "%" matches any run of characters and "_" any one character;
// every other character, the apostrophe included, stands for itself (the
// keyword is a bound value, never part of the statement text). ASCII letters
// match either case, as LIKE does.

#include <QString>
#include <QList>
#include <QStringList>
#include <functional>
#include <limits>

namespace platform::db {
class Connection;
}

namespace questionbank {

struct QuestionRows {
    QStringList questions;
    QStringList answers; // answers[i] belongs to questions[i]
    QList<qint64> ids;   // the rowid of row i, to correct or delete it
};

// How a keyword is looked up. All paths give exactly the same rows in the
// same order; they differ only in cost.
enum class SearchPath {
    Trigrams,  // three characters or more: a phrase query on the index
    TermRange, // one or two characters: the index's terms that start with them
    Scan,      // a keyword holding "%", "_" or U+0001, or a bank without index
    Substring, // the table read like Scan, with a cheaper test: no "%" or "_"
};

SearchPath ChooseSearchPath(const QString &keyword, bool indexAvailable);
// The cheapest way to read the whole table for `keyword`: Substring, or Scan
// for a keyword holding "%" or "_".
SearchPath ChooseScan(const QString &keyword);

// Runs one search on `connection` (opened first when it is closed). Errors
// of the engine (a closed connection that cannot be opened, ...) are raised
// as platform::Error.
QuestionRows FindQuestions(platform::db::Connection &connection, const QString &keyword);

// The same with the path given (tests and benchmarks compare the paths).
QuestionRows FindQuestions(platform::db::Connection &connection, const QString &keyword, SearchPath path);

// A part of a search's result: rows after a given rowid, in rowid order.
struct SearchSlice {
    QuestionRows rows;
    qint64 lastRowid = 0;  // rowid of the last row read (the given bound when none was)
    bool complete = false; // every row of the result after the bound was read
};

// Runs the search on `connection` (open) over the rows whose rowid is greater than `after`
// and at most `through`, reading at most `maxRows` rows (all when negative). `stop`, when given, is
// asked between rows and every few hundred steps of the engine; once it
// answers true the read ends, keeping the rows read so far, with `complete`
// false. Errors of the engine are raised as platform::Error.
SearchSlice ReadSearchSlice(platform::db::Connection &connection, const QString &keyword, SearchPath path, qint64 after,
                            qsizetype maxRows, const std::function<bool()> &stop,
                            qint64 through = std::numeric_limits<qint64>::max());

// Number of rows of t_faq.
int CountQuestions(platform::db::Connection &connection);

} // namespace questionbank
