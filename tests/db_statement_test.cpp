// The one statement type: every failure raises the engine's message, rows read
// back as written, and a reset statement runs again with new values; rows held
// in memory go into a table by one statement, every character kept; the one
// transaction helper keeps all of a piece of work or none of it.

#include "platform/db/connection.h"
#include "platform/db/memory_rows.h"
#include "platform/db/savepoint.h"
#include "platform/db/scoped_stop.h"
#include "platform/db/statement.h"
#include "platform/error.h"
#include "support/error_text.h"

#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>

using platform::db::AllOrNothing;
using platform::db::Statement;

using Body = std::function<void(sqlite3 *)>;
Q_DECLARE_METATYPE(Body)

namespace {

void Insert(sqlite3 *db, const char *value)
{
    Statement insert(db, "INSERT INTO t(a) VALUES(?)");
    insert.BindText(1, QString::fromLatin1(value));
    insert.Run();
}

QStringList ColumnA(sqlite3 *db)
{
    Statement select(db, "SELECT a FROM t ORDER BY rowid");
    QStringList values;
    while (select.Step())
        values.append(select.ColumnText(0));
    return values;
}

// Two columns of texts, keyed 10, 20, 30, ...
class TwoColumns : public platform::db::MemoryRows {
public:
    explicit TwoColumns(QList<QStringList> rows) : rows_(std::move(rows)) {}
    qsizetype RowCount() const override { return rows_.size(); }
    int ColumnCount() const override { return 2; }
    QString Text(qsizetype row, int column) const override { return rows_.at(row).at(column); }
    qint64 Key(qsizetype row) const override { return (row + 1) * 10; }

private:
    QList<QStringList> rows_;
};

} // namespace

class DbStatementTest : public QObject {
    Q_OBJECT

    sqlite3 *db_ = nullptr;

private slots:
    void init()
    {
        QCOMPARE(sqlite3_open(":memory:", &db_), SQLITE_OK);
        platform::db::ExecuteScript(db_, "CREATE TABLE t(a TEXT, b INTEGER, c BLOB);"
                                         "CREATE TABLE u(a TEXT UNIQUE)");
    }
    void cleanup() { sqlite3_close(db_); }

    void valuesReadBackAsBound()
    {
        Statement insert(db_, "INSERT INTO t(a, b, c) VALUES(?, ?, ?)");
        const QList<QVariantList> rows = {
            {QStringLiteral("题'库\"%"), 42, QByteArray("\0\1x", 3)},
            {QVariant(), QVariant(), QVariant()},
        };
        for (const QVariantList &row : rows) {
            for (int i = 0; i < row.size(); ++i)
                insert.Bind(i + 1, row.at(i));
            insert.Run();
            insert.Reset();
        }
        Statement select(db_, "SELECT a, b, c FROM t ORDER BY rowid");
        QCOMPARE(select.ColumnCount(), 3);
        QCOMPARE(select.ColumnName(1), QStringLiteral("b"));
        QVERIFY(select.Step());
        QCOMPARE(select.ColumnText(0), QStringLiteral("题'库\"%"));
        QCOMPARE(select.ColumnInt(1), 42);
        QCOMPARE(select.ColumnBlob(2), QByteArray("\0\1x", 3));
        QVERIFY(select.Step());
        QCOMPARE(select.ColumnText(0), QString());
        QCOMPARE(select.ColumnInt(1), 0);
        QCOMPARE(select.ColumnBlob(2), QByteArray());
        QVERIFY(!select.Step());
    }

    // Every failure is said in Chinese and says what to do, never in the
    // engine's English; a fault of the program is said as such.
    void failuresAreSaidInChinese_data()
    {
        QTest::addColumn<Body>("body");
        QTest::addColumn<QString>("message"); // a part of it
        QTest::newRow("syntax") << Body([](sqlite3 *db) {
            Statement(db, "SELEC 1");
        }) << QStringLiteral("不能执行这一步");
        QTest::newRow("empty text") << Body([](sqlite3 *db) {
            Statement(db, "  ");
        }) << QStringLiteral("程序出了意外的错误（数据库语句是空的）");
        QTest::newRow("second statement") << Body([](sqlite3 *db) {
            Statement(db, "SELECT 1; DELETE FROM t");
        }) << QStringLiteral("程序出了意外的错误（一次只能执行一条数据库语句）");
        QTest::newRow("bind beyond the parameters") << Body([](sqlite3 *db) {
            Statement(db, "SELECT ?").BindText(2, QStringLiteral("x"));
        }) << QStringLiteral("程序出了意外的错误（数据库语句有误）");
        QTest::newRow("constraint on step") << Body([](sqlite3 *db) {
            Statement insert(db, "INSERT INTO u(a) VALUES('x')");
            insert.Run();
            insert.Reset();
            insert.Run();
        }) << QStringLiteral("题库不接受这些文字");
        QTest::newRow("script") << Body([](sqlite3 *db) {
            platform::db::ExecuteScript(db, "SELECT 1; DROP TABLE none");
        }) << QStringLiteral("不能执行这一步");
        QTest::newRow("a rule of the file") << Body([](sqlite3 *db) {
            platform::db::ExecuteScript(db, "CREATE TEMP TRIGGER no_y BEFORE INSERT ON u WHEN new.a = 'y' "
                                            "BEGIN SELECT RAISE(ABORT, 'y 不行'); END");
            Statement(db, "INSERT INTO u(a) VALUES('y')").Run();
        }) << QStringLiteral("题库文件里的规则不允许这一步（“y 不行”）");
    }
    void failuresAreSaidInChinese()
    {
        QFETCH(Body, body);
        QFETCH(QString, message);
        const QString said = ErrorText([&] { body(db_); });
        QVERIFY2(said.contains(message), qPrintable(said));
        QVERIFY2(SaidInChinese(said), qPrintable(said));
    }

    // A failed step leaves the statement usable: the next values go in.
    void statementRunsAgainAfterAFailure()
    {
        Statement insert(db_, "INSERT INTO u(a) VALUES(?)");
        insert.BindText(1, QStringLiteral("x"));
        insert.Run();
        insert.Reset();
        QVERIFY(ErrorText([&] { insert.Run(); }).contains(QStringLiteral("题库不接受这些文字")));
        insert.BindText(1, QStringLiteral("y"));
        insert.Run();
        Statement count(db_, "SELECT count(*) FROM u");
        QVERIFY(count.Step());
        QCOMPARE(count.ColumnInt(0), 2);
    }

    // A write that waits in vain for a database another connection holds
    // fails with a sentence the player can act on, and changes nothing.
    void databaseHeldElsewhereSaysSoInChinese()
    {
        QTemporaryDir dir;
        const QByteArray path = dir.filePath(QStringLiteral("held.db")).toUtf8();
        sqlite3 *holder = nullptr;
        sqlite3 *other = nullptr;
        QCOMPARE(sqlite3_open(path.constData(), &holder), SQLITE_OK);
        QCOMPARE(sqlite3_open(path.constData(), &other), SQLITE_OK);
        sqlite3_busy_timeout(other, 0);
        platform::db::ExecuteScript(holder, "CREATE TABLE t(a); BEGIN IMMEDIATE; INSERT INTO t VALUES(1)");

        const QString said = ErrorText([&] { Statement(other, "INSERT INTO t VALUES(2)").Run(); });
        QCOMPARE(said, QStringLiteral("数据库正被另一项操作使用，这一步没有执行，请稍后再试。"));

        platform::db::ExecuteScript(holder, "COMMIT");
        Statement count(other, "SELECT count(*) FROM t");
        QVERIFY(count.Step());
        QCOMPARE(count.ColumnInt(0), 1);
        sqlite3_close(other);
        sqlite3_close(holder);
    }

    // Whatever ends the work, the rows of a body that returns stay and those
    // of a body that throws, or whose commit the engine refuses, go; a
    // savepoint inside a transaction takes back its own part only; the
    // connection is never left inside a transaction.
    void allOrNothingKeepsAllOrNone_data()
    {
        QTest::addColumn<Body>("body");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<QString>("error");
        QTest::newRow("body returns") << Body([](sqlite3 *db) {
            AllOrNothing(db, "work", [db] { Insert(db, "x"); Insert(db, "y"); });
        }) << QStringList{QStringLiteral("x"), QStringLiteral("y")} << QStringLiteral("<no error>");
        QTest::newRow("body throws") << Body([](sqlite3 *db) {
            AllOrNothing(db, "work", [db] {
                Insert(db, "x");
                Insert(db, "y");
                Statement(db, "INSERT INTO u(a) VALUES('d'), ('d')").Run();
            });
        }) << QStringList{} << QStringLiteral("题库不接受这些文字（例如重复的或空的内容），这一步没有执行；请改一改再试。");
        QTest::newRow("commit refused") << Body([](sqlite3 *db) {
            AllOrNothing(db, "work", [db] {
                Insert(db, "x");
                Statement(db, "INSERT INTO child(parent) VALUES(7)").Run(); // no parent 7: checked at commit
            });
        }) << QStringList{} << QStringLiteral("题库不接受这些文字（例如重复的或空的内容），这一步没有执行；请改一改再试。");
        QTest::newRow("inner part throws inside a transaction") << Body([](sqlite3 *db) {
            AllOrNothing(db, "outer", [db] {
                Insert(db, "x");
                ErrorText([db] {
                    AllOrNothing(db, "inner", [db] {
                        Insert(db, "y");
                        platform::RaiseError(QStringLiteral("given up"));
                    });
                });
                Insert(db, "z");
            });
        }) << QStringList{QStringLiteral("x"), QStringLiteral("z")} << QStringLiteral("<no error>");
        QTest::newRow("outer part throws after an inner part") << Body([](sqlite3 *db) {
            AllOrNothing(db, "outer", [db] {
                AllOrNothing(db, "inner", [db] { Insert(db, "y"); });
                platform::RaiseError(QStringLiteral("given up"));
            });
        }) << QStringList{} << QStringLiteral("given up");
    }
    void allOrNothingKeepsAllOrNone()
    {
        QFETCH(Body, body);
        QFETCH(QStringList, kept);
        QFETCH(QString, error);
        platform::db::ExecuteScript(db_, "PRAGMA foreign_keys = ON; CREATE TABLE parent(id INTEGER PRIMARY KEY);"
                                         "CREATE TABLE child(parent REFERENCES parent(id) "
                                         "DEFERRABLE INITIALLY DEFERRED)");
        QCOMPARE(ErrorText([&] { body(db_); }), error);
        QVERIFY(sqlite3_get_autocommit(db_) != 0);
        QCOMPARE(ColumnA(db_), kept);
    }

    // The work holds the write lock from its start, before it has written
    // anything: another writer cannot come in between its reads and its
    // writes, and the work itself waits for one at its start, as any
    // statement waits, instead of failing at its first write.
    void allOrNothingWritesAloneFromTheStart()
    {
        QTemporaryDir dir;
        const QByteArray path = dir.filePath(QStringLiteral("work.db")).toUtf8();
        sqlite3 *db = nullptr;
        sqlite3 *other = nullptr;
        QCOMPARE(sqlite3_open(path.constData(), &db), SQLITE_OK);
        QCOMPARE(sqlite3_open(path.constData(), &other), SQLITE_OK);
        sqlite3_busy_timeout(other, 0);
        platform::db::ExecuteScript(db, "CREATE TABLE t(a)");
        QString otherWrite;
        AllOrNothing(db, "work", [&] {
            Statement(db, "SELECT count(*) FROM t").Run();
            otherWrite = ErrorText([&] { Statement(other, "INSERT INTO t VALUES('other')").Run(); });
            Insert(db, "mine");
        });
        QCOMPARE(otherWrite, QStringLiteral("数据库正被另一项操作使用，这一步没有执行，请稍后再试。"));
        QCOMPARE(ColumnA(db), QStringList{QStringLiteral("mine")});
        sqlite3_close(other);
        sqlite3_close(db);
    }

    // A connection's stop token interrupts its running statement; a scoped
    // stop adds its own for one piece of work, tells its own stop from the
    // connection's, and leaves the connection's token in place afterwards.
    void stopTokensInterruptStatements()
    {
        const QString interrupted = QStringLiteral("这一步用时过长或被中止，没有执行；请再试一次。");
        QTemporaryDir dir;
        platform::db::Connection connection;
        platform::db::OpenRules rules;
        rules.create = true;
        connection.SetOpenRules(rules);
        connection.SetDatabase(dir.filePath(QStringLiteral("stop.db")), QString());
        bool own = false;
        connection.SetStopToken([&] { return own; });
        connection.EnsureOpen();
        auto endless = [&] {
            Statement(connection, QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "
                                                 "SELECT count(*) FROM c"))
                .Step();
        };
        own = true;
        QCOMPARE(ErrorText(endless), interrupted);
        own = false;
        {
            int asked = 0;
            platform::db::ScopedStop scoped(connection, [&] { return ++asked > 3; });
            QCOMPARE(ErrorText(endless), interrupted);
            QVERIFY(scoped.Stopped());
        }
        {
            platform::db::ScopedStop scoped(connection, [] { return false; });
            own = true;
            QCOMPARE(ErrorText(endless), interrupted);
            QVERIFY(!scoped.Stopped());
        }
        QCOMPARE(ErrorText(endless), interrupted);
        own = false;
        Statement after(connection, QStringLiteral("SELECT 1"));
        QVERIFY(after.Step());
    }

    void memoryRowsGoInByOneStatement()
    {
        const QString nul = QStringLiteral("前") + QChar(0) + QStringLiteral("后");
        const TwoColumns rows({{nul, QStringLiteral("\U0001F600")}, {QStringLiteral("'; --"), QString()}});
        platform::db::EnableMemoryRows(db_);
        platform::db::EnableMemoryRows(db_); // a second time only checks
        Statement insert(db_, "INSERT INTO t(a, b, c) SELECT c0, rowid, c2 FROM memory_rows(?) ORDER BY rowid");
        insert.BindRows(1, rows);
        insert.Run();
        Statement select(db_, "SELECT a, b, c IS NULL FROM t ORDER BY rowid");
        QVERIFY(select.Step());
        QCOMPARE(select.ColumnText(0), nul);
        QVERIFY(select.ColumnIsText(0));
        QCOMPARE(select.ColumnUtf8(0), nul.toUtf8());
        QCOMPARE(select.ColumnInt(1), 10);
        QCOMPARE(select.ColumnInt(2), 1); // a column past the rows' own reads as NULL
        QVERIFY(select.Step());
        QCOMPARE(select.ColumnText(0), QStringLiteral("'; --"));
        QCOMPARE(select.ColumnInt(1), 20);
        QVERIFY(!select.ColumnIsText(1));
        QVERIFY(!select.Step());

        // Only rows bound by the program are rows: a text in their place is none.
        Statement count(db_, "SELECT count(*) FROM memory_rows('x')");
        QVERIFY(count.Step());
        QCOMPARE(count.ColumnInt(0), 0);
    }

    // A database's own views and triggers cannot reach the program's rows.
    void memoryRowsAreNotForTheSchema()
    {
        platform::db::EnableMemoryRows(db_);
        platform::db::ExecuteScript(db_, "CREATE VIEW v AS SELECT c0 FROM memory_rows(NULL)");
        // Refused for that reason, as the engine's own text on the handle
        // shows; the player is told in Chinese.
        QVERIFY(ErrorText([&] { Statement(db_, "SELECT * FROM v"); }).contains(QStringLiteral("不能执行这一步")));
        QVERIFY(QString::fromUtf8(sqlite3_errmsg(db_)).contains(QStringLiteral("unsafe use")));
        // Nor can a statement read it without rows bound.
        QVERIFY(ErrorText([&] { Statement(db_, "SELECT * FROM memory_rows"); }).contains(QStringLiteral("不能执行这一步")));
        QCOMPARE(QString::fromUtf8(sqlite3_errmsg(db_)), QStringLiteral("no query solution"));
    }
};

QTEST_GUILESS_MAIN(DbStatementTest)
#include "db_statement_test.moc"
