#pragma once

// Helpers for the search tests: a question bank in a temporary directory and
// replacing an edit's text the way an input method does.

#include "questionbank/store/bank_file.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>

class QWidget;
namespace platform::db {
class Connection;
}

namespace searchtest {

// A bank file in its own temporary directory, created with `rows`.
class TempBank {
public:
    explicit TempBank(const QList<questionbank::QuestionRow> &rows);
    const QString &Path() const { return path_; }
    // The folder holding the bank, to start a main window on.
    QString Folder() const { return dir_.path(); }
    // Opens `connection` on the bank as the program does at start-up.
    void Open(platform::db::Connection &connection) const;

private:
    QTemporaryDir dir_;
    QString path_;
};

// Removes the search index with its triggers, as in a bank made before
// banks had one.
void DropSearchIndex(platform::db::Connection &connection);

// Replaces the whole text of a line edit by typing: select all, then commit.
void TypeReplacing(QWidget *lineEdit, const QString &text);

} // namespace searchtest
