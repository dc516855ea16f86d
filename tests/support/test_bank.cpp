/*
 * A test bank file in a temporary folder, with one lazily opened connection shared by every query
 * helper. Connection opens the bank with the program's password and ensures the search index on
 * first use. Rows, Search, Count and Execute all go through it, and RefuseInsertsOf installs a
 * trigger that makes inserts of a given text fail.
 */
#include "support/test_bank.h"

#include "platform/db/query.h" // LikeContaining
#include "platform/db/statement.h"
#include "questionbank/store/question_search.h"
#include "questionbank/store/search_index.h"

#include <QTest>

TestBank::TestBank(const QList<questionbank::QuestionRow> &rows)
    : path_(dir_.filePath(QStringLiteral("faq.db")))
{
    questionbank::CreateBank(path_, rows, QString::fromLatin1(questionbank::kDatabasePassword));
}

void TestBank::Open(platform::db::Connection &connection) const
{
    questionbank::OpenBank(connection, path_, QString::fromLatin1(questionbank::kDatabasePassword));
}

platform::db::Connection &TestBank::Connection()
{
    // Opened on first use and kept for the bank's lifetime; later calls reuse it.
    if (!connection_) {
        connection_.emplace();
        Open(*connection_);
        questionbank::EnsureSearchIndex(*connection_);
    }
    return *connection_;
}

QList<questionbank::QuestionRow> TestBank::Rows()
{
    return questionbank::ReadAllRows(Connection());
}

void TestBank::Execute(const QString &statement)
{
    platform::db::Statement(Connection(), statement).Run();
}

void TestBank::RefuseInsertsOf(const QString &text)
{
    // Any earlier refusal is dropped first, so only one text is refused at a time.
    AcceptAllInserts();
    QString quoted = text;
    // Single quotes are doubled for the SQL literal: it's becomes it''s.
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    Execute(QStringLiteral("CREATE TRIGGER test_refuse BEFORE INSERT ON t_faq "
                           "WHEN NEW.question = '%1' OR NEW.answer = '%1' "
                           "BEGIN SELECT RAISE(ABORT, 'refused: %1'); END")
                .arg(quoted));
}

void TestBank::AcceptAllInserts()
{
    Execute(QStringLiteral("DROP TRIGGER IF EXISTS test_refuse"));
}

QList<questionbank::QuestionRow> TestBank::Search(const QString &keyword)
{
    platform::db::Statement select(Connection(),
                                   QStringLiteral("SELECT question, answer FROM t_faq WHERE question LIKE ?"));
    // The keyword is bound as a parameter through LikeContaining rather than spliced into the SQL.
    select.Bind(1, platform::db::LikeContaining(keyword));
    QList<questionbank::QuestionRow> rows;
    while (select.Step())
        rows.append({select.ColumnText(0), select.ColumnText(1)});
    return rows;
}

int TestBank::Count()
{
    return questionbank::CountQuestions(Connection());
}

void DropSearchIndex(platform::db::Connection &connection)
{
    platform::db::ExecuteScript(connection.Handle(),
                                "DROP TRIGGER faq_search_ai; DROP TRIGGER faq_search_ad; DROP TRIGGER faq_search_au;"
                                "DROP TABLE faq_search_terms; DROP TABLE faq_search");
}

namespace questionbank {
char *toString(const QuestionRow &row)
{
    // Lets QCOMPARE print differing rows as question[...] answer[...].
    return QTest::toString(QStringLiteral("question[%1] answer[%2]").arg(row.question, row.answer));
}
} // namespace questionbank
