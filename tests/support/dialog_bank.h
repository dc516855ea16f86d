#pragma once

// A fresh question bank in a temporary directory, opened the way the program
// opens it at start-up, for the dialog tests.

#include "platform/db/connection.h"
#include "questionbank/store/bank_file.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class DialogTestBank {
public:
    explicit DialogTestBank(const QList<questionbank::QuestionRow> &rows = {});

    platform::db::Connection &connection() { return connection_; }
    // A directory of its own, beside the bank, for files the test writes.
    QString directory() const { return dir_.path(); }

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
    platform::db::Connection connection_;
};

class QWidget;

// The skinned title bar's buttons that `window` shows, of "MinimizeButton",
// "MaximizeButton" and "CloseButton" in that order.
QStringList TitleButtons(const QWidget *window);
// Presses the title bar's close button; false when there is none.
bool ClickTitleClose(QWidget *window);

// How QCOMPARE prints a row (found by argument-dependent lookup).
namespace questionbank {
char *toString(const QuestionRow &row);
}
