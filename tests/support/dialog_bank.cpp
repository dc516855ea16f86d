/*
 * Builds the dialog tests' bank: the constructor creates a bank in its own temporary directory,
 * opens it with the fixed password and builds the search index. The other members then run SQL on
 * that one connection through Query. The free functions find the skinned title bar's buttons by
 * object name, and toString lets QCOMPARE print rows.
 */
#include "support/dialog_bank.h"

#include "platform/db/query.h"
#include "questionbank/store/question_search.h"
#include "questionbank/store/search_index.h"

#include <QAbstractButton>
#include <QTest>

DialogTestBank::DialogTestBank(const QList<questionbank::QuestionRow> &rows)
{
    const QString path = dir_.filePath(QStringLiteral("faq.db"));
    questionbank::CreateBank(path, rows, QString::fromLatin1(questionbank::kDatabasePassword));
    questionbank::OpenBank(connection_, path, QString::fromLatin1(questionbank::kDatabasePassword));
    // As the program's bank has it once the search page has been shown.
    questionbank::EnsureSearchIndex(connection_);
}

QList<questionbank::QuestionRow> DialogTestBank::Rows()
{
    return questionbank::ReadAllRows(connection_);
}

void DialogTestBank::Execute(const QString &statement)
{
    platform::db::Query query(connection_);
    platform::db::RunCommandSequence(query, statement);
}

void DialogTestBank::RefuseInsertsOf(const QString &text)
{
    // Any earlier trigger is dropped first, so only the latest text is refused.
    AcceptAllInserts();
    QString quoted = text;
    // Doubling each apostrophe keeps the text one SQL string literal. For example, it's becomes
    // 'it''s'. arg fills all three %1 places with it.
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    Execute(QStringLiteral("CREATE TRIGGER test_refuse BEFORE INSERT ON t_faq "
                           "WHEN NEW.question = '%1' OR NEW.answer = '%1' "
                           "BEGIN SELECT RAISE(ABORT, 'refused: %1'); END")
                .arg(quoted));
}

void DialogTestBank::AcceptAllInserts()
{
    Execute(QStringLiteral("DROP TRIGGER IF EXISTS test_refuse"));
}

QList<questionbank::QuestionRow> DialogTestBank::Search(const QString &keyword)
{
    platform::db::Query query(connection_);
    // The keyword is bound as a parameter through LikeContaining, not pasted into the SQL text.
    platform::db::RunQuerySequence(query, QStringLiteral("select * from t_faq where question like ?"),
                                   {platform::db::LikeContaining(keyword)});
    QList<questionbank::QuestionRow> rows;
    for (query.First(); !query.Eof(); query.Next())
        rows.append({query.FieldAsString(QStringLiteral("question")), query.FieldAsString(QStringLiteral("answer"))});
    return rows;
}

int DialogTestBank::Count()
{
    return questionbank::CountQuestions(connection_);
}

QStringList TitleButtons(const QWidget *window)
{
    QStringList shown;
    for (const char *name : {"MinimizeButton", "MaximizeButton", "CloseButton"}) {
        const auto *button = window->findChild<QAbstractButton *>(QString::fromLatin1(name));
        // isVisibleTo judges the button against the window, so this works even before the window
        // is shown.
        if (button != nullptr && button->isVisibleTo(window))
            shown << QString::fromLatin1(name);
    }
    return shown;
}

bool ClickTitleClose(QWidget *window)
{
    auto *button = window->findChild<QAbstractButton *>(QStringLiteral("CloseButton"));
    if (button == nullptr)
        return false;
    button->click();
    return true;
}

namespace questionbank {
char *toString(const QuestionRow &row)
{
    // QTest::toString returns a newly allocated string that QtTest frees after printing it.
    return QTest::toString(QStringLiteral("question[%1] answer[%2]").arg(row.question, row.answer));
}
} // namespace questionbank
