/*
 * Implements the search tests' helpers: a bank created in its own temporary folder with the
 * program's password, dropping the search index, and replacing an edit's text through CommitText.
 */
#include "support/search_support.h"
#include "support/type_text.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

namespace searchtest {

TempBank::TempBank(const QList<questionbank::QuestionRow> &rows)
    : path_(dir_.filePath(QStringLiteral("faq.db")))
{
    questionbank::CreateBank(path_, rows, QString::fromLatin1(questionbank::kDatabasePassword));
}

void TempBank::Open(platform::db::Connection &connection) const
{
    questionbank::OpenBank(connection, path_, QString::fromLatin1(questionbank::kDatabasePassword));
}

void DropSearchIndex(platform::db::Connection &connection)
{
    platform::db::Query query(connection);
    for (const char *statement :
         {"DROP TRIGGER faq_search_ai", "DROP TRIGGER faq_search_ad", "DROP TRIGGER faq_search_au",
          "DROP TABLE faq_search_terms", "DROP TABLE faq_search"})
        platform::db::RunCommandSequence(query, QString::fromLatin1(statement));
}

void TypeReplacing(QWidget *lineEdit, const QString &text)
{
    // Selecting all first makes the committed text replace the whole content instead of being
    // inserted at the cursor.
    static_cast<QLineEdit *>(lineEdit)->selectAll();
    ::CommitText(lineEdit, text);
}

} // namespace searchtest
