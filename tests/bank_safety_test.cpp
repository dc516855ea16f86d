// The bank against hostile files and unlucky moments: crafted banks are
// refused without a byte of them changing, a corrupt search index is rebuilt
// once, every character survives every insert path, and an I/O error at any
// call of the VFS on every write path leaves a bank that is whole and opens.

#include "platform/db/connection.h"
#include "platform/db/header_vfs.h"
#include "platform/db/query.h"
#include "platform/db/statement.h"
#include "platform/error.h"
#include "platform/handler_guard.h"
#include "platform/messages.h"
#include "questionbank/store/bank_access.h"
#include "questionbank/store/bank_file.h"
#include "questionbank/store/batch_insert.h"
#include "support/bank_headers.h"
#include "questionbank/store/question_search.h"
#include "questionbank/store/search_index.h"
#include "questionbank/store/startup.h"
#include "support/test_bank.h"
#include "support/error_text.h"
#include "support/fault_vfs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>

using platform::db::Connection;
using platform::db::Query;
using questionbank::QuestionRow;
using Rows = QList<QuestionRow>;
using questionbank::RestoreDbHeader;
using questionbank::DisguiseDbHeader;

namespace {

const QString kPassword = QString::fromLatin1(questionbank::kDatabasePassword);

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

Rows SomeRows(int n, const QString &tag)
{
    Rows rows;
    for (int i = 0; i < n; ++i)
        rows.append({QStringLiteral("%1第%2题：长江流入哪个海？").arg(tag).arg(i), QStringLiteral("东海%1").arg(i)});
    return rows;
}

// Runs `sql` on the bank at `path` as another program would: no checks, no
// defences.
void RawExec(const QString &path, const QString &sql)
{
    RestoreDbHeader(path);
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, questionbank::BankVfsName()),
             SQLITE_OK);
    char *error = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    const QString message = QString::fromUtf8(error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
    QVERIFY2(rc == SQLITE_OK, qPrintable(message));
    DisguiseDbHeader(path);
}

QString FirstRow(Connection &connection, const char *sql)
{
    platform::db::Statement statement(connection, QString::fromLatin1(sql));
    return statement.Step() ? statement.ColumnText(0) : QString();
}

enum class WritePath { Startup, Add, Import, IndexBuild };

} // namespace

Q_DECLARE_METATYPE(WritePath)

class BankSafetyTest : public QObject {
    Q_OBJECT

    QTemporaryDir templates_;
    const Rows kRows = SomeRows(30, QStringLiteral("原"));
    const Rows kNewRows = SomeRows(25, QStringLiteral("新"));

    QString Template(const char *name) const { return templates_.filePath(QString::fromLatin1(name)); }

    // A copy of the template bank `name` as faq.db in `dir`.
    QString Place(const QTemporaryDir &dir, const char *name = "bank.db") const
    {
        const QString bank = dir.filePath(QStringLiteral("faq.db"));
        if (!QFile::copy(Template(name), bank))
            qFatal("cannot copy the template bank");
        return bank;
    }

private slots:
    void initTestCase()
    {
        fault_vfs::Install(); // before any bank is opened: the bank's VFS sits on top of it
        questionbank::CreateBank(Template("bank.db"), kRows, kPassword);
        questionbank::CreateBank(Template("unindexed.db"), kRows, kPassword);
        RawExec(Template("unindexed.db"), QStringLiteral("DROP TRIGGER faq_search_ai; DROP TRIGGER faq_search_ad;"
                                                         "DROP TRIGGER faq_search_au; DROP TABLE faq_search_terms;"
                                                         "DROP TABLE faq_search"));
    }

    // A crafted bank runs none of its own SQL: it is refused with one
    // message naming the object, keeps every byte from 16 on, and the
    // program goes on without a bank.
    void craftedBanksAreRefused_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("refused"); // the object named; empty: the bank opens
        QTest::newRow("password table is an endless recursive view")
            << QStringLiteral("DROP TABLE orvalin_access; CREATE VIEW orvalin_access AS WITH RECURSIVE c(x) AS "
                              "(SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x AS salt, x AS digest FROM c")
            << QStringLiteral("orvalin_access");
        QTest::newRow("a trigger named like the index's deletes every row")
            << QStringLiteral("DROP TRIGGER faq_search_ai; "
                              "CREATE TRIGGER faq_search_ai AFTER INSERT ON t_faq BEGIN DELETE FROM t_faq; END")
            << QStringLiteral("faq_search_ai");
        QTest::newRow("a key trigger that deletes every row")
            << QStringLiteral("DROP TRIGGER faq_key_ad; "
                              "CREATE TRIGGER faq_key_ad AFTER DELETE ON t_faq BEGIN DELETE FROM t_faq; END")
            << QStringLiteral("faq_key_ad");
        QTest::newRow("t_faq a view whose trigger stores nothing")
            << QStringLiteral("ALTER TABLE t_faq RENAME TO kept; CREATE VIEW t_faq AS SELECT question, answer FROM kept;"
                              "CREATE TRIGGER t_faq_ignore INSTEAD OF INSERT ON t_faq BEGIN SELECT 1; END")
            << QStringLiteral("t_faq");
        QTest::newRow("a row mark trigger that deletes every row")
            << QStringLiteral("DROP TRIGGER IF EXISTS t_faq_rowid_mark; "
                              "CREATE TRIGGER t_faq_rowid_mark AFTER DELETE ON t_faq BEGIN DELETE FROM t_faq; END")
            << QStringLiteral("t_faq_rowid_mark");
        QTest::newRow("a trigger of another name on t_faq")
            << QStringLiteral("CREATE TRIGGER tidy AFTER INSERT ON t_faq BEGIN DELETE FROM t_faq; END")
            << QStringLiteral("tidy");
        QTest::newRow("a count table that is not ours")
            << QStringLiteral("DROP TABLE orvalin_count; CREATE TABLE orvalin_count(tbl, n)")
            << QStringLiteral("orvalin_count");
        QTest::newRow("a plain table of the user's own is harmless")
            << QStringLiteral("CREATE TABLE notes(text); INSERT INTO notes VALUES('mine')") << QString();
    }
    void craftedBanksAreRefused()
    {
        QFETCH(QString, sql);
        QFETCH(QString, refused);
        QTemporaryDir dir;
        const QString bank = Place(dir);
        RawExec(bank, sql);
        const QByteArray before = ReadAll(bank);

        Connection connection;
        platform::MessageRecorder recorder;
        QElapsedTimer clock;
        clock.start();
        platform::RunGuarded([&] { questionbank::PrepareQuestionBank(connection, dir.path()); });
        if (refused.isEmpty()) {
            QVERIFY(recorder.shown().isEmpty());
            QCOMPARE(questionbank::ReadAllRows(connection), kRows);
            return;
        }
        QCOMPARE(recorder.errorBoxes().size(), 1);
        QVERIFY2(recorder.errorBoxes().first().contains(refused), qPrintable(recorder.errorBoxes().first()));
        QVERIFY(!connection.Connected());
        const QByteArray after = ReadAll(bank);
        QCOMPARE(after.mid(16), before.mid(16));
        QVERIFY(after.left(16) == kJet || after.left(16) == kDisguise);
    }

    // A check of a file from elsewhere cannot hang: the budget interrupts it.
    void stepBudgetInterruptsAnEndlessQuery()
    {
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open(":memory:", &db), SQLITE_OK);
        QString error;
        {
            const platform::db::StepBudget budget(db, 1000);
            try {
                platform::db::Statement endless(
                    db, "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c");
                endless.Step();
            } catch (const platform::Error &e) {
                error = e.message();
            }
        }
        QCOMPARE(error, QStringLiteral("这一步用时过长或被中止，没有执行；请再试一次。"));
        platform::db::Statement after(db, "SELECT 1"); // the budget ends with its scope
        QVERIFY(after.Step());
        sqlite3_close(db);
    }

    // A damaged search index is rebuilt once, and the insert goes through.
    void corruptSearchIndexIsRebuiltOnce_data()
    {
        QTest::addColumn<bool>("import");
        QTest::newRow("single add") << false;
        QTest::newRow("batch import") << true;
    }
    void corruptSearchIndexIsRebuiltOnce()
    {
        QFETCH(bool, import);
        QTemporaryDir dir;
        const QString bank = Place(dir);
        RawExec(bank, QStringLiteral("DELETE FROM faq_search_config"));
        Connection connection;
        questionbank::PrepareQuestionBank(connection, dir.path());
        Query query(connection);
        if (import)
            questionbank::InsertQuestionRows(connection, kNewRows);
        else
            questionbank::RunAppendSequence(connection, kNewRows.first().question, kNewRows.first().answer);
        const Rows added = import ? kNewRows : kNewRows.mid(0, 1);
        QCOMPARE(questionbank::ReadAllRows(connection), kRows + added);
        const questionbank::QuestionRows found = questionbank::FindQuestions(connection, QStringLiteral("新第0题"));
        QCOMPARE(found.questions, QStringList{added.first().question});
        platform::db::RunCommandSequence(query, QStringLiteral("INSERT INTO faq_search(faq_search) VALUES('integrity-check')"));
    }

    // Every character typed or pasted is stored as it is, on every insert path.
    void everyCharacterIsStoredOnEveryPath()
    {
        const QString nul = QStringLiteral("前") + QChar(0) + QStringLiteral("后");
        const Rows hostile{{nul, nul}, {QStringLiteral("'); DROP TABLE t_faq; --"), QStringLiteral("%s%d\\\"")},
                           {QString(70000, QChar(0x7B54)), QStringLiteral("\U0001F600 \t\r\n")}};
        TestBank bank;
        questionbank::InsertQuestionRows(bank.Connection(), hostile);
        for (const QuestionRow &row : hostile)
            questionbank::RunAppendSequence(bank.Connection(), row.question, row.answer);
        QCOMPARE(bank.Rows(), hostile + hostile);
    }

    // SQLite's own way of testing itself: the k-th call of the VFS fails,
    // for k = 1, 2, ... until a run meets no failure. After every run the
    // bank passes the integrity check, holds all rows of the operation or
    // none, carries one of the two known headers, and the next start-up
    // opens it.
    void faultLoop_data()
    {
        QTest::addColumn<WritePath>("path");
        QTest::newRow("start-up preparation") << WritePath::Startup;
        QTest::newRow("single add") << WritePath::Add;
        QTest::newRow("batch import") << WritePath::Import;
        QTest::newRow("search index build") << WritePath::IndexBuild;
    }
    void faultLoop()
    {
        QFETCH(WritePath, path);
        const Rows added = path == WritePath::Add      ? kNewRows.mid(0, 1)
                           : path == WritePath::Import ? kNewRows
                                                       : Rows{};
        int runs = 0;
        for (int k = 1;; ++k) {
            QTemporaryDir dir;
            const QString bank = Place(dir, path == WritePath::IndexBuild ? "unindexed.db" : "bank.db");
            bool fired = false;
            {
                Connection connection;
                if (path != WritePath::Startup)
                    questionbank::PrepareQuestionBank(connection, dir.path());
                fault_vfs::Arm(k);
                try {
                    switch (path) {
                    case WritePath::Startup:
                        questionbank::PrepareQuestionBank(connection, dir.path());
                        break;
                    case WritePath::Add:
                        questionbank::RunAppendSequence(connection, added.first().question, added.first().answer);
                        break;
                    case WritePath::Import:
                        questionbank::InsertQuestionRows(connection, added);
                        break;
                    case WritePath::IndexBuild:
                        questionbank::EnsureSearchIndex(connection);
                        break;
                    }
                } catch (const platform::Error &) {
                    // The injected error, reported as the program reports it.
                }
                fired = fault_vfs::Disarm();
            }
            ++runs;
            const QByteArray header = ReadAll(bank).left(16);
            QVERIFY2(header == kJet || header == kDisguise, qPrintable(QStringLiteral("k=%1").arg(k)));

            Connection next;
            questionbank::PrepareQuestionBank(next, dir.path());
            QCOMPARE(FirstRow(next, "PRAGMA integrity_check"), QStringLiteral("ok"));
            const Rows rows = questionbank::ReadAllRows(next);
            QVERIFY2(rows == kRows || rows == kRows + added, qPrintable(QStringLiteral("k=%1: %2 rows").arg(k).arg(rows.size())));
            if (questionbank::HasSearchIndex(next)) {
                Query check(next);
                platform::db::RunCommandSequence(
                    check, QStringLiteral("INSERT INTO faq_search(faq_search) VALUES('integrity-check')"));
            }
            if (!fired)
                break;
        }
        qInfo("%s: %d runs, the last one without a failure", QTest::currentDataTag(), runs);
        QVERIFY(runs > 1);
    }

    // Making a bank meets the same failures: it either makes the whole bank,
    // disguised, or leaves nothing at all where it was to be, so that the
    // next attempt makes it.
    void bankCreationIsAllOrNothing()
    {
        int runs = 0;
        for (int k = 1;; ++k) {
            QTemporaryDir dir;
            const QString bank = dir.filePath(QStringLiteral("faq.db"));
            fault_vfs::Arm(k);
            const QString error = ErrorText([&] { questionbank::CreateBank(bank, kRows, kPassword); });
            const bool fired = fault_vfs::Disarm();
            ++runs;
            const QString run = QStringLiteral("k=%1: %2").arg(k).arg(error);
            if (error != QLatin1String("<no error>")) {
                QVERIFY2(QDir(dir.path()).isEmpty(), qPrintable(run));
                questionbank::CreateBank(bank, kRows, kPassword);
            }
            QVERIFY2(ReadAll(bank).left(16) == kDisguise, qPrintable(run));
            Connection next;
            questionbank::PrepareQuestionBank(next, dir.path());
            QCOMPARE(FirstRow(next, "PRAGMA integrity_check"), QStringLiteral("ok"));
            QVERIFY2(questionbank::ReadAllRows(next) == kRows, qPrintable(run));
            if (!fired)
                break;
        }
        qInfo("%d runs, the last one without a failure", runs);
        QVERIFY(runs > 1);
    }
};

QTEST_GUILESS_MAIN(BankSafetyTest)
#include "bank_safety_test.moc"
