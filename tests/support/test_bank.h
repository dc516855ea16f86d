#pragma once

// A question bank in a temporary folder of its own, made with the rows a test
// gives, for every test that needs one: opened by the test's own windows on
// its folder, by a connection of the test's, or through the bank's own
// connection and the helpers below.

#include "platform/db/connection.h"
#include "questionbank/store/bank_file.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <optional>

class TestBank {
public:
    explicit TestBank(const QList<questionbank::QuestionRow> &rows = {});

    const QString &Path() const { return path_; }
    // The folder holding the bank, to start a main window on; also for files
    // the test writes beside it.
    QString Folder() const { return dir_.path(); }
    // Opens `connection` on the bank as the program does at start-up.
    void Open(platform::db::Connection &connection) const;

    // The bank's own connection, opened at its first use with the search
    // index built, as the program's bank has it once the search page has
    // been shown.
    platform::db::Connection &Connection();
    // Every row of t_faq in the engine's order.
    QList<questionbank::QuestionRow> Rows();
    // Runs one statement that returns no rows (a trigger, a drop ...).
    void Execute(const QString &statement);
    // Makes every later insert whose question or answer is `text` fail with
    // the engine's error "refused: <text>".
    void RefuseInsertsOf(const QString &text);
    void AcceptAllInserts();
    // The rows a new search for `keyword` finds, as the search page asks.
    QList<questionbank::QuestionRow> Search(const QString &keyword);
    // The question count, as the search page reads it.
    int Count();

private:
    QTemporaryDir dir_;
    QString path_;
    std::optional<platform::db::Connection> connection_;
};

// Removes the search index with its triggers, as in a bank made before
// banks had one.
void DropSearchIndex(platform::db::Connection &connection);

// How QCOMPARE prints a row (found by argument-dependent lookup).
namespace questionbank {
char *toString(const QuestionRow &row);
}
