#include "support/test_bank.h"

#include "platform/db/query.h"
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
    platform::db::Query query(Connection());
    platform::db::RunCommandSequence(query, statement);
}

void TestBank::RefuseInsertsOf(const QString &text)
{
    AcceptAllInserts();
    QString quoted = text;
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
    platform::db::Query query(Connection());
    platform::db::RunQuerySequence(query, QStringLiteral("select * from t_faq where question like ?"),
                                   {platform::db::LikeContaining(keyword)});
    QList<questionbank::QuestionRow> rows;
    for (query.First(); !query.Eof(); query.Next())
        rows.append({query.FieldAsString(QStringLiteral("question")), query.FieldAsString(QStringLiteral("answer"))});
    return rows;
}

int TestBank::Count()
{
    platform::db::Query query(Connection());
    return questionbank::CountQuestions(query);
}

void DropSearchIndex(platform::db::Connection &connection)
{
    platform::db::Query query(connection);
    for (const char *statement :
         {"DROP TRIGGER faq_search_ai", "DROP TRIGGER faq_search_ad", "DROP TRIGGER faq_search_au",
          "DROP TABLE faq_search_terms", "DROP TABLE faq_search"})
        platform::db::RunCommandSequence(query, QString::fromLatin1(statement));
}

namespace questionbank {
char *toString(const QuestionRow &row)
{
    return QTest::toString(QStringLiteral("question[%1] answer[%2]").arg(row.question, row.answer));
}
} // namespace questionbank
