// The connection and the query component over a real bank: the password
// check, opening on demand, the statement sequences, bound texts in LIKE
// patterns, the question count, transactions and the engine's errors.

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/savepoint.h"
#include "questionbank/store/batch_insert.h"
#include "platform/error.h"
#include "support/error_text.h"
#include "questionbank/store/bank_file.h"
#include "questionbank/store/header_writer.h"
#include "questionbank/store/question_search.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>

using platform::db::Connection;
using platform::db::Query;
using questionbank::QuestionRow;
using questionbank::RestoreDbHeader;
using questionbank::SignPlainDatabase;

namespace {

// The bank password as a QString, used both to create the test bank and to point the connection at
// it.
const QString kPassword = QString::fromLatin1(questionbank::kDatabasePassword);

// The rows are chosen for the LIKE tests: an underscore, a percent sign, an apostrophe, a trailing
// T and upper-case ASCII; they are stored in this order, and the expected results below follow it.
const QList<QuestionRow> kRows = {
    {QStringLiteral("abc"), QStringLiteral("1")},
    {QStringLiteral("a_c"), QStringLiteral("2")},
    {QStringLiteral("打五折是50%的价钱吗"), QStringLiteral("是")},
    {QStringLiteral("O'Neil的问题"), QStringLiteral("3")},
    {QStringLiteral("中国的首都是哪座城市？T"), QStringLiteral("北京")},
    {QStringLiteral("ABC大写"), QStringLiteral("4")},
};

// Each call starts again from First and walks up to Eof, so the query is left at its end
// afterwards.
QStringList Questions(Query &query)
{
    QStringList questions;
    for (query.First(); !query.Eof(); query.Next())
        questions.append(query.FieldAsString(QStringLiteral("question")));
    return questions;
}

} // namespace

// init runs before every slot and gives it a new folder and a newly made bank, so writes in one
// slot never reach the next; connection_ is the one connection all slots share.
class StoreConnectionTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    QString bank_;
    Connection connection_;

    // The bank with its Jet signature, as the start-up preparation leaves it
    // for the opening.
    void OpenFreshBank()
    {
        // The shared connection is closed before its bank file is removed and made again.
        connection_.SetConnected(false);
        QFile::remove(bank_);
        // CreateBank writes kRows under kPassword, RestoreDbHeader puts the signature back at the
        // start of the file, and PointAtBank aims the connection at the file; only then is it
        // opened.
        questionbank::CreateBank(bank_, kRows, kPassword);
        RestoreDbHeader(bank_);
        questionbank::PointAtBank(connection_, bank_, kPassword);
        connection_.SetConnected(true);
    }

private slots:
    void init()
    {
        // Closed before dir_ is replaced, since replacing it deletes the previous folder together
        // with the bank the connection had open.
        connection_.SetConnected(false);
        dir_ = std::make_unique<QTemporaryDir>();
        bank_ = dir_->filePath(QStringLiteral("faq.db"));
        OpenFreshBank();
    }

    // The apostrophe and the semicolon in the second path are the quoting and separator characters
    // of the connection string, so the parsed path must still come back unchanged.
    void connectionStringCarriesPathAndPassword_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("plain") << QStringLiteral("/tmp/x/faq.db");
        QTest::newRow("apostrophe and semicolon in the path")
            << QStringLiteral("/tmp/it's;Persist/faq.db");
        QTest::newRow("chinese directory") << QStringLiteral("/tmp/题库/faq.db");
    }
    void connectionStringCarriesPathAndPassword()
    {
        QFETCH(QString, path);
        const QString text = platform::db::BuildConnectionString(path, kPassword);
        // The password's value appears literally in the expected text, so changing
        // kDatabasePassword also means changing this line.
        QCOMPARE(text, QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source='") + path
                           + QStringLiteral("';Persist Security Info=False;Jet OLEDB:Database Password=pel%tom264"));
        // ParseConnectionString must undo BuildConnectionString exactly, giving back both the path
        // and the password.
        const auto settings = platform::db::ParseConnectionString(text);
        QVERIFY(settings.valid);
        QCOMPARE(settings.path, path);
        QCOMPARE(settings.password, kPassword);
    }

    void passwordIsChecked_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("opens");
        QTest::newRow("right") << kPassword << true;
        QTest::newRow("wrong") << QStringLiteral("pel%tom265") << false;
        QTest::newRow("missing") << QString() << false;
        // The comparison is case-sensitive: the password in upper case is refused.
        QTest::newRow("case differs") << QStringLiteral("PEL%TOM264") << false;
    }
    void passwordIsChecked()
    {
        QFETCH(QString, password);
        QFETCH(bool, opens);
        Connection connection;
        // The bank's open rules are set before the connection string that carries the password
        // under test.
        connection.SetOpenRules(questionbank::BankOpenRules());
        connection.SetConnectionString(platform::db::BuildConnectionString(bank_, password));
        // ErrorText runs the step and returns the raised message, or "<no error>" when nothing is
        // raised.
        const QString error = ErrorText([&] { connection.SetConnected(true); });
        QCOMPARE(connection.Connected(), opens);
        if (opens)
            QCOMPARE(error, QStringLiteral("<no error>"));
        else
            QCOMPARE(error, QStringLiteral("题库 %1 的密码不对，程序没有打开它；请换回本程序的题库文件，然后重新启动。").arg(QDir::toNativeSeparators(bank_)));
    }

    // A plain SQLite file that has the t_faq table and a signed header but no password protection
    // is refused with its own message.
    void bankWithoutAccessRecordIsRefused()
    {
        const QString plain = dir_->filePath(QStringLiteral("plain.db"));
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open(plain.toUtf8().constData(), &db), SQLITE_OK);
        sqlite3_exec(db, "CREATE TABLE t_faq(question TEXT, answer TEXT)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        // Signing the file gives it the bank's header, so the refusal can only come from the
        // missing password protection.
        SignPlainDatabase(plain);
        Connection connection;
        questionbank::PointAtBank(connection, plain, kPassword);
        QCOMPARE(ErrorText([&] { connection.EnsureOpen(); }),
                 QStringLiteral("%1 不是受密码保护的题库，程序没有打开它；请换回本程序的题库文件，然后重新启动。").arg(QDir::toNativeSeparators(plain)));
    }

    void missingBankIsAnErrorAndNoFileIsCreated()
    {
        const QString missing = dir_->filePath(QStringLiteral("none/faq.db"));
        // The folder exists and is writable, so the empty-folder check below shows that a failed
        // opening creates no file.
        QDir(dir_->path()).mkdir(QStringLiteral("none"));
        Connection connection;
        questionbank::PointAtBank(connection, missing, kPassword);
        QCOMPARE(ErrorText([&] { connection.EnsureOpen(); }),
                 QStringLiteral("无法打开数据库文件“%1”；请确认它存在、它所在的文件夹可以读写，然后再试一次。")
                     .arg(QDir::toNativeSeparators(missing)));
        QVERIFY(QDir(dir_->filePath(QStringLiteral("none"))).isEmpty());
    }

    // A statement on a closed connection opens it first and then runs.
    void statementOnClosedConnectionOpensItFirst()
    {
        connection_.SetConnected(false);
        Query query(connection_);
        platform::db::RunQuerySequence(query, QStringLiteral("select * from t_faq"));
        QVERIFY(connection_.Connected());
        QCOMPARE(query.RecordCount(), int(kRows.size()));
    }

    void statementRaisesTheOpeningErrorEachTime()
    {
        // With no connection string, each of two attempts must raise again and leave the
        // connection closed and the query inactive, so a failure never turns into a silently empty
        // result.
        Connection connection; // no connection string, as after a failed preparation
        Query query(connection);
        for (int attempt = 0; attempt < 2; ++attempt) {
            QVERIFY(!ErrorText([&] { platform::db::RunQuerySequence(query, QStringLiteral("select * from t_faq")); })
                         .startsWith(QLatin1String("<no error>")));
            QVERIFY(!connection.Connected());
            QVERIFY(!query.Active());
        }
        // A wrong bank keeps failing with the same message too.
        const QString gone = dir_->filePath(QStringLiteral("gone.db"));
        // A missing file then gives the same message on every try, through RunCommandSequence as
        // well as RunQuerySequence.
        questionbank::PointAtBank(connection, gone, kPassword);
        for (int attempt = 0; attempt < 2; ++attempt)
            QCOMPARE(ErrorText([&] { platform::db::RunCommandSequence(query, QStringLiteral("delete from t_faq")); }),
                     QStringLiteral("无法打开数据库文件“%1”；请确认它存在、它所在的文件夹可以读写，然后再试一次。")
                         .arg(QDir::toNativeSeparators(gone)));
    }

    void querySequenceVisitsEveryRowOnce()
    {
        Query query(connection_);
        platform::db::RunQuerySequence(query, QStringLiteral("select * from t_faq"));
        QVERIFY(query.Active());
        QCOMPARE(query.RecordCount(), int(kRows.size()));
        QStringList expected;
        for (const QuestionRow &row : kRows)
            expected.append(row.question);
        QCOMPARE(Questions(query), expected);
        QVERIFY(query.Eof());
        // Walking again from the first row gives the same rows.
        QCOMPARE(Questions(query), expected);
        query.First();
        // Field names match without regard to case; an unknown column reads as an empty QString,
        // not an error.
        QCOMPARE(query.FieldAsString(QStringLiteral("ANSWER")), QStringLiteral("1"));
        QCOMPARE(query.FieldAsString(QStringLiteral("no_such_column")), QString());
    }

    // Counting reads the rows through once more; the walk goes on from the
    // row it was on, at any point of it.
    void countingMidWalkKeepsTheCurrentRow()
    {
        Query query(connection_);
        platform::db::RunQuerySequence(query, QStringLiteral("select * from t_faq"));
        // The loop runs one step past the last row: at every position, the end included,
        // RecordCount still gives 6, Eof is true only past the last row, and the field reads empty
        // there.
        for (int row = 0; row <= kRows.size(); ++row) {
            QCOMPARE(query.RecordCount(), int(kRows.size()));
            QCOMPARE(query.Eof(), row == kRows.size());
            QCOMPARE(query.FieldAsString(QStringLiteral("question")),
                     row < kRows.size() ? kRows.at(row).question : QString());
            query.Next();
        }
        // First still goes back to the first row after walking past the end.
        query.First();
        QCOMPARE(query.FieldAsString(QStringLiteral("question")), kRows.first().question);
    }

    void emptyResultIsAtEndAtOnce()
    {
        Query query(connection_);
        // No row matches, so the query is at its end at once, and First keeps it there.
        platform::db::RunQuerySequence(query, QStringLiteral("select * from t_faq where question = ?"),
                                       {QStringLiteral("nothing")});
        QVERIFY(query.Eof());
        QCOMPARE(query.RecordCount(), 0);
        query.First();
        QVERIFY(query.Eof());
        QCOMPARE(query.FieldAsString(QStringLiteral("question")), QString());
    }

    // The expected rows show the keyword matched anywhere in a question, with _ and % still
    // working as wildcards and quotes taken as plain characters.
    void keywordIsBoundIntoTheLikePattern_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("apostrophe is a character") << QStringLiteral("'")
                                                   << QStringList{QStringLiteral("O'Neil的问题")};
        QTest::newRow("name with apostrophe") << QStringLiteral("O'Neil")
                                              << QStringList{QStringLiteral("O'Neil的问题")};
        // "a_c" also finds "abc" and "ABC大写": _ stands for any one character and ASCII case is
        // ignored.
        QTest::newRow("underscore matches one character")
            << QStringLiteral("a_c")
            << QStringList{QStringLiteral("abc"), QStringLiteral("a_c"), QStringLiteral("ABC大写")};
        // "50%价" finds the row whose text has "的" between 50% and 价, since % stands for any run of
        // characters.
        QTest::newRow("percent matches any run")
            << QStringLiteral("50%价") << QStringList{QStringLiteral("打五折是50%的价钱吗")};
        QTest::newRow("ascii case folds") << QStringLiteral("ABC")
                                          << QStringList{QStringLiteral("abc"), QStringLiteral("ABC大写")};
        QTest::newRow("chinese") << QStringLiteral("首都")
                                 << QStringList{QStringLiteral("中国的首都是哪座城市？T")};
        // The quotes are bound as text; no question holds this string, so nothing is found.
        QTest::newRow("injection attempt is just text")
            << QStringLiteral("x' or '1'='1") << QStringList{};
    }
    void keywordIsBoundIntoTheLikePattern()
    {
        QFETCH(QString, keyword);
        QFETCH(QStringList, found);
        Query query(connection_);
        platform::db::RunQuerySequence(query, QStringLiteral("select * from t_faq where question like ?"),
                                       {platform::db::LikeContaining(keyword)});
        // The row count and the order of the questions are both checked.
        QCOMPARE(query.RecordCount(), int(found.size()));
        QCOMPARE(Questions(query), found);
    }

    void markerQueryLeavesOutGameQuestions()
    {
        Query query(connection_);
        // Of the three questions holding 的, "中国的首都是哪座城市？T" ends in T and is dropped by "not like
        // '%T'", which leaves two.
        platform::db::RunQuerySequence(
            query, QStringLiteral("select * from t_faq where question like ? and question not like '%T'"),
            {platform::db::LikeContaining(QStringLiteral("的"))});
        QCOMPARE(Questions(query), (QStringList{QStringLiteral("打五折是50%的价钱吗"),
                                                QStringLiteral("O'Neil的问题")}));
    }

    void limitOneGivesAtMostOneRow()
    {
        Query query(connection_);
        platform::db::RunQuerySequence(query, QStringLiteral("select * from t_faq limit 1"));
        // limit 1 gives the first stored row, "abc".
        QCOMPARE(query.RecordCount(), 1);
        QCOMPARE(query.FieldAsString(QStringLiteral("question")), QStringLiteral("abc"));
    }

    void appendStoresTextsVerbatim()
    {
        Query query(connection_);
        // Apostrophes, double quotes, a semicolon and a comment marker must all be stored exactly
        // as given and found again by an exact bound match.
        const QString question = QStringLiteral("It's 100% \"quoted\"; drop table t_faq;--？T");
        const QString answer = QStringLiteral("答案'+'加号");
        questionbank::RunAppendSequence(connection_, question, answer);
        platform::db::RunQuerySequence(query, QStringLiteral("select * from t_faq where question = ?"), {question});
        QCOMPARE(query.RecordCount(), 1);
        QCOMPARE(query.FieldAsString(QStringLiteral("answer")), answer);
    }

    // The question count comes from a row count the bank keeps: it must
    // follow every insert and delete, whichever statement makes them.
    void questionCountFollowsInsertsAndDeletes()
    {
        Query query(connection_);
        // CountQuestions is compared with a live count(*) so that the two readings cannot drift
        // apart.
        auto count = [&] { return questionbank::CountQuestions(connection_); };
        auto countStar = [&] {
            platform::db::RunQuerySequence(query, QStringLiteral("select count(*) as n from t_faq"));
            return query.FieldAsString(QStringLiteral("n")).toInt();
        };
        // One insert through RunAppendSequence and one through a plain statement take the count
        // from 6 to 8.
        questionbank::RunAppendSequence(connection_, QStringLiteral("q"), QStringLiteral("a"));
        platform::db::RunCommandSequence(query, QStringLiteral("INSERT INTO t_faq(question,answer) VALUES(?,?)"),
                                         {QStringLiteral("q2"), QStringLiteral("a2")});
        QCOMPARE(count(), int(kRows.size()) + 2);
        // "a%" matches "abc", "a_c" and "ABC大写", since case is ignored, so the count falls from 8
        // to 5.
        platform::db::RunCommandSequence(query, QStringLiteral("delete from t_faq where question like ?"),
                                         {QStringLiteral("a%")});
        QCOMPARE(count(), countStar());
        QCOMPARE(count(), int(kRows.size()) + 2 - 3);
    }

    void transactionIsAllOrNothing()
    {
        Query query(connection_);
        // The error raised inside AllOrNothing is caught by ErrorText; both appends must be rolled
        // back, which leaves the 6 rows.
        ErrorText([&] {
            platform::db::AllOrNothing(connection_, "test", [&] {
                questionbank::RunAppendSequence(connection_, QStringLiteral("x1"), QStringLiteral("y"));
                questionbank::RunAppendSequence(connection_, QStringLiteral("x2"), QStringLiteral("y"));
                platform::RaiseError(QStringLiteral("given up"));
            });
        });
        platform::db::RunQuerySequence(query, QStringLiteral("select * from t_faq"));
        QCOMPARE(query.RecordCount(), int(kRows.size()));

        // Without an error the block is committed, which makes 7 rows.
        platform::db::AllOrNothing(connection_, "test", [&] {
            questionbank::RunAppendSequence(connection_, QStringLiteral("x1"), QStringLiteral("y"));
        });
        platform::db::RunQuerySequence(query, QStringLiteral("select * from t_faq"));
        QCOMPARE(query.RecordCount(), int(kRows.size()) + 1);
    }

    void rejectedStatementIsSaidInChinese_data()
    {
        QTest::addColumn<QString>("statement");
        // Only a part of the message is checked: the expected text must be contained in what is
        // said.
        QTest::addColumn<QString>("message"); // a part of it
        QTest::newRow("syntax") << QStringLiteral("select * form t_faq") << QStringLiteral("不能执行这一步");
        QTest::newRow("no table") << QStringLiteral("select * from t_none") << QStringLiteral("不能执行这一步");
        QTest::newRow("two statements") << QStringLiteral("select 1; delete from t_faq")
                                        << QStringLiteral("一次只能执行一条数据库语句");
    }
    void rejectedStatementIsSaidInChinese()
    {
        QFETCH(QString, statement);
        QFETCH(QString, message);
        Query query(connection_);
        // A first statement makes the query active, so the check below shows that a rejected
        // statement leaves it inactive.
        platform::db::RunQuerySequence(query, QStringLiteral("select * from t_faq"));
        const QString said = ErrorText([&] { platform::db::RunQuerySequence(query, statement); });
        // The bank's folder and file name are passed to SaidInChinese together with the message.
        QVERIFY2(said.contains(message) && SaidInChinese(said, {QDir::toNativeSeparators(dir_->path()), QStringLiteral("faq.db")}),
                 qPrintable(said));
        QVERIFY(!query.Active());
        platform::db::RunQuerySequence(query, QStringLiteral("select * from t_faq"));
        // In the two-statement row, the delete after the select must not have run.
        QCOMPARE(query.RecordCount(), int(kRows.size())); // nothing was deleted
    }

    // After a plain write and a write inside AllOrNothing, closing must leave faq.db as the only
    // file in the folder.
    void nothingLiesBesideTheBankAfterWrites()
    {
        Query query(connection_);
        questionbank::RunAppendSequence(connection_, QStringLiteral("q"), QStringLiteral("a"));
        platform::db::AllOrNothing(connection_, "test", [&] {
            questionbank::RunAppendSequence(connection_, QStringLiteral("q"), QStringLiteral("a"));
        });
        platform::db::RunQuerySequence(query, QStringLiteral("select * from t_faq"));
        // The query is deactivated and the connection closed before the folder is listed, so the
        // listing sees the bank while it is closed.
        query.SetActive(false);
        connection_.SetConnected(false);
        QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList{QStringLiteral("faq.db")});
    }
};

QTEST_GUILESS_MAIN(StoreConnectionTest)
#include "store_connection_test.moc"
