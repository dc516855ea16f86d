// Duplicates found by key: the key of every row kept in the bank by every
// way of writing it, an older bank keyed a part at a time, and rows found by
// key exactly those found by comparing texts, also when keys collide, when
// only some rows are keyed and when the bank has no key index at all; and a
// very long question checked in memory bounded by the row.
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "questionbank/store/bank_edit.h"
#include "questionbank/store/bank_merge.h"
#include "questionbank/store/bank_tidy.h"
#include "questionbank/store/batch_insert.h"
#include "questionbank/store/duplicate_rows.h"
#include "questionbank/store/key_index.h"
#include "questionbank/store/row_key.h"
#include "support/test_bank.h"

#include <QtTest>
#include <sqlite3.h>
// The reference: the library's one-shot hash over the whole layout.
#define XXH_INLINE_ALL
#include <xxhash.h>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using questionbank::DuplicateLookup;
using questionbank::QuestionRow;
using Rows = QList<QuestionRow>;
using Marks = QList<bool>;

namespace {

const QString kNul = QStringLiteral("前") + QChar(0) + QStringLiteral("后");
const QString kLong = QString(100000, QChar(0x554A)); // 100 000 × 啊

const Rows kBank = {
    {"甲题", "甲答"}, {"乙题", "乙答"}, {"Case", "x"}, {"", "无题"}, {"丙题", "丙答"},
    {kNul, "答"},     {"前", "答"},     {kLong, "长"}, {"甲题", "甲答"},
};

// What is wrong with the key index of `db`: rows of t_faq without their
// right key, keys of rows that are gone, rows still noted.
QStringList KeyProblems(sqlite3 *db)
{
    QStringList problems;
    platform::db::Statement rows(db, "SELECT t.rowid, t.question, t.answer, k.id IS NOT NULL, k.key "
                                     "FROM t_faq AS t LEFT JOIN faq_key AS k ON k.id = t.rowid");
    while (rows.Step()) {
        const qint64 id = rows.ColumnInt(0);
        if (rows.ColumnInt(3) == 0)
            problems << QStringLiteral("row %1 has no key").arg(id);
        else if (rows.ColumnInt(4) != questionbank::RowKey(rows.ColumnUtf8(1), rows.ColumnUtf8(2)))
            problems << QStringLiteral("row %1 has a wrong key").arg(id);
    }
    platform::db::Statement orphans(db, "SELECT id FROM faq_key WHERE id NOT IN (SELECT rowid FROM t_faq)");
    while (orphans.Step())
        problems << QStringLiteral("key of a row %1 that is gone").arg(orphans.ColumnInt(0));
    platform::db::Statement noted(db, "SELECT id FROM faq_key_stale");
    while (noted.Step())
        problems << QStringLiteral("row %1 still noted").arg(noted.ColumnInt(0));
    return problems;
}

void DropKeyIndex(sqlite3 *db)
{
    platform::db::ExecuteScript(db, "DROP TRIGGER faq_key_ai; DROP TRIGGER faq_key_ad; DROP TRIGGER faq_key_au;"
                                    "DROP TABLE faq_key_stale; DROP TABLE faq_key;");
}

qint64 IdOf(sqlite3 *db, const QString &question)
{
    platform::db::Statement find(db, "SELECT rowid FROM t_faq WHERE question = ? ORDER BY rowid LIMIT 1");
    find.BindText(1, question);
    return find.Step() ? find.ColumnInt(0) : -1;
}

// The repeated rows as grouping every row by its texts finds them.
QList<qint64> RepeatedByGrouping(sqlite3 *db)
{
    platform::db::Statement repeated(db, "SELECT rowid FROM t_faq WHERE rowid NOT IN "
                                         "(SELECT min(rowid) FROM t_faq GROUP BY question, answer) ORDER BY rowid");
    QList<qint64> ids;
    while (repeated.Step())
        ids.append(repeated.ColumnInt(0));
    return ids;
}

QList<QuestionRow> NumberedRows(int count)
{
    QList<QuestionRow> rows;
    for (int i = 0; i < count; ++i)
        rows.append({QStringLiteral("第%1题").arg(i % 2500), QStringLiteral("答%1").arg(i % 2500)});
    return rows;
}

} // namespace

class DuplicateKeyTest : public QObject {
    Q_OBJECT

private slots:
    void keyIsXxh3OverLengthPrefixedTexts_data();
    void keyIsXxh3OverLengthPrefixedTexts();
    void keyValuesStayFixed();
    void everyWritePathKeepsTheKeys_data();
    void everyWritePathKeepsTheKeys();
    void byKeyEqualsByTexts_data();
    void byKeyEqualsByTexts();
    void olderBankKeyedInParts();
    void longQuestionCheckedInBoundedMemory();
};

// The key is stored in the file: it must stay this function of the bytes.
void DuplicateKeyTest::keyIsXxh3OverLengthPrefixedTexts_data()
{
    QTest::addColumn<QByteArray>("question");
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("Chinese") << QStringLiteral("甲题").toUtf8() << QStringLiteral("甲答").toUtf8();
    QTest::newRow("NUL inside") << kNul.toUtf8() << QByteArray("x");
    QTest::newRow("long") << kLong.toUtf8() << QByteArray("y");
    QTest::newRow("boundary moved, 1") << QByteArray("ab") << QByteArray("c");
    QTest::newRow("boundary moved, 2") << QByteArray("a") << QByteArray("bc");
}

void DuplicateKeyTest::keyIsXxh3OverLengthPrefixedTexts()
{
    QFETCH(QByteArray, question);
    QFETCH(QByteArray, answer);
    auto length = [](const QByteArray &text) {
        QByteArray bytes(8, '\0');
        for (int i = 0; i < 8; ++i)
            bytes[i] = char((quint64(text.size()) >> (8 * i)) & 0xFF);
        return bytes;
    };
    const QByteArray whole = length(question) + question + length(answer) + answer;
    QCOMPARE(questionbank::RowKey(question, answer), qint64(XXH3_64bits(whole.constData(), size_t(whole.size()))));
}

// Keys written by this version, as later versions must compute them: a
// change of library or layout shows here.
void DuplicateKeyTest::keyValuesStayFixed()
{
    QCOMPARE(questionbank::RowKey(QByteArray(), QByteArray()), Q_INT64_C(-3411922682318255768));
    QCOMPARE(questionbank::RowKey(QuestionRow{"甲题", "甲答"}), Q_INT64_C(9086031996543809434));
    QVERIFY(questionbank::RowKey("ab", "c") != questionbank::RowKey("a", "bc"));
}

void DuplicateKeyTest::everyWritePathKeepsTheKeys_data()
{
    QTest::addColumn<QString>("write");
    for (const char *write : {"add", "edit", "delete", "delete and undo", "undo after the number was taken",
                              "import", "merge", "tidy", "another program's changes, then an add",
                              "import after the largest number was taken", "import after the last row was deleted"})
        QTest::newRow(write) << QString::fromLatin1(write);
}

void DuplicateKeyTest::everyWritePathKeepsTheKeys()
{
    QFETCH(QString, write);
    TestBank bank(kBank);
    platform::db::Connection &connection = bank.Connection();
    sqlite3 *db = connection.Handle();
    QCOMPARE(KeyProblems(db), QStringList());
    const Rows fresh = {{"新题", "新答"}, {kNul + "2", "答"}, {kLong + "2", "长"}, {"甲题", "甲答"}};
    const qint64 first = IdOf(db, QStringLiteral("甲题"));

    if (write == "add") {
        questionbank::RunAppendSequence(connection, QStringLiteral("新题"), QStringLiteral("新答"));
    } else if (write == "edit") {
        questionbank::UpdateQuestion(connection, first, {QStringLiteral("乙题"), QStringLiteral("乙答")});
    } else if (write == "delete") {
        questionbank::DeleteQuestion(connection, first);
    } else if (write == "delete and undo") {
        questionbank::DeletionUndo undo(connection);
        QVERIFY(undo.Delete({first, kBank.first()}));
        QVERIFY(undo.Undo());
    } else if (write == "undo after the number was taken") {
        questionbank::DeletionUndo undo(connection);
        QVERIFY(undo.Delete({first + kBank.size() - 1, kBank.last()})); // the last row
        // Another program's insert, numbered by the engine, takes the number.
        platform::db::ExecuteScript(db, "INSERT INTO t_faq(question, answer) VALUES ('新题', '新答')");
        QVERIFY(undo.Undo());
    } else if (write == "import") {
        questionbank::InsertQuestionRows(connection, fresh);
    } else if (write == "merge") {
        QCOMPARE(questionbank::MergeRows(connection, fresh).added, 3);
    } else if (write == "tidy") {
        const questionbank::UntidyRows untidy = questionbank::FindUntidyRows(connection);
        QCOMPARE(untidy.duplicates.size(), 1);
        questionbank::RemoveRows(connection, untidy.All());
    } else if (write == "another program's changes, then an add") {
        // Plain SQL, as the sqlite3 shell runs it: the triggers note what
        // changed, the program's next write keys it.
        platform::db::ExecuteScript(db, "UPDATE t_faq SET answer = '改' WHERE question = '乙题';"
                                        "UPDATE t_faq SET rowid = 1000 WHERE question = '丙题';"
                                        "DELETE FROM t_faq WHERE question = 'Case';"
                                        "INSERT INTO t_faq(question, answer) VALUES ('外来题', '外来答');");
        QVERIFY(!KeyProblems(db).isEmpty());
        questionbank::RunAppendSequence(connection, QStringLiteral("新题"), QStringLiteral("新答"));
    } else if (write == "import after the last row was deleted") {
        // The new rows are numbered past the deleted one, leaving a gap.
        questionbank::DeleteQuestion(connection, first + kBank.size() - 1);
        questionbank::InsertQuestionRows(connection, fresh);
    } else if (write == "import after the largest number was taken") {
        platform::db::ExecuteScript(db, "INSERT INTO t_faq(rowid, question, answer) "
                                        "VALUES (9223372036854775807, '最大编号的题', '最大')");
        questionbank::InsertQuestionRows(connection, fresh);
    } else {
        QFAIL("unknown write");
    }
    QCOMPARE(KeyProblems(db), QStringList());
}

// The same batch looked up against the same rows, keyed in several ways:
// with real keys, with keys of 2 bits (every key shared by many rows), with
// some rows changed behind the program's back (noted, not keyed) and with
// no key index at all. Finding by key must always equal comparing texts,
// and tidy's repeated rows must equal grouping by the texts.
void DuplicateKeyTest::byKeyEqualsByTexts_data()
{
    QTest::addColumn<int>("keyBits");
    QTest::addColumn<QString>("keys");
    for (const int bits : {64, 2}) {
        for (const char *keys : {"every row keyed", "some rows noted", "no key index"})
            QTest::addRow("%d-bit keys, %s", bits, keys) << bits << QString::fromLatin1(keys);
    }
}

void DuplicateKeyTest::byKeyEqualsByTexts()
{
    QFETCH(int, keyBits);
    QFETCH(QString, keys);
    std::optional<questionbank::ScopedNarrowRowKeys> narrow;
    if (keyBits < 64)
        narrow.emplace(keyBits);
    TestBank bank(kBank);
    sqlite3 *db = bank.Connection().Handle();
    // Rows the program never writes: a NULL and a blob question.
    platform::db::ExecuteScript(db, "INSERT INTO t_faq(question, answer) VALUES (NULL, '无题'), (X'E794B2E9A298', '甲答')");
    if (keys == "some rows noted")
        platform::db::ExecuteScript(db, "UPDATE t_faq SET answer = answer WHERE question IN ('乙题', '前') "
                                        "OR rowid = (SELECT max(rowid) FROM t_faq WHERE question = '甲题')");
    else if (keys == "no key index")
        DropKeyIndex(db);
    else
        questionbank::EnsureKeyIndex(bank.Connection()); // the two rows above keyed
    QCOMPARE(questionbank::HasKeyIndex(bank.Connection()), keys != "no key index");

    const Rows batch = {
        {"甲题", "甲答"},            // in the bank twice
        {"甲题", "别的答"},          // same question, other answer
        {"甲", "甲答"},              // a question the bank's question ends in
        {"case", "x"},               // other case
        {"", "无题"},                // empty question in the bank (and a NULL one)
        {"", "无"},                  // empty question, other answer
        {kNul, "答"},                // a NUL inside, in the bank
        {"前" + QString(QChar(0)), "答"}, // the part before the NUL and the NUL
        {kLong, "长"},               // 100 000 characters, in the bank
        {kLong.left(99999) + "吧", "长"}, // the same length, the last one other
        {"新题", "新答"},            // new
        {"新题", "新答"},            // repeats the row before
        {"乙题", "乙答"},            // in the bank
        {"前", "答"},                // in the bank
    };
    const Marks marks = {true, false, false, false, true, false, true, false, true, false, false, true, true, true};
    QCOMPARE(questionbank::MarkDuplicates(bank.Connection(), batch, DuplicateLookup::Scan), marks);
    QCOMPARE(questionbank::MarkDuplicates(bank.Connection(), batch, DuplicateLookup::Key), marks);
    QCOMPARE(questionbank::MarkDuplicates(bank.Connection(), batch), marks);

    const questionbank::UntidyRows untidy = questionbank::FindUntidyRows(bank.Connection());
    QCOMPARE(untidy.duplicates, RepeatedByGrouping(db));
    QCOMPARE(untidy.duplicates.size(), 1);
    QCOMPARE(untidy.emptyQuestions.size(), 2);
}

// A bank made before banks had keys is keyed a part per transaction while
// rows change, keyed ones and ones still waiting; the build stops half way
// and is taken up again. Duplicates found meanwhile are always right.
void DuplicateKeyTest::olderBankKeyedInParts()
{
    TestBank bank(NumberedRows(3000)); // rows 2501-3000 repeat rows 1-500
    const Rows probe = {{"第7题", "答7"}, {"第2999题", "答2999"}, {"改过的题", "改"}, {"第4题", "答4"},
                        {"新加的题", "新"}, {"第2600题", "答2600"}};
    auto lookupsAgree = [&](platform::db::Connection &connection) {
        const Marks byTexts = questionbank::MarkDuplicates(connection, probe, DuplicateLookup::Scan);
        QCOMPARE(questionbank::MarkDuplicates(connection, probe), byTexts);
        QCOMPARE(questionbank::FindUntidyRows(connection).duplicates, RepeatedByGrouping(connection.Handle()));
    };
    {
        platform::db::Connection connection;
        bank.Open(connection);
        sqlite3 *db = connection.Handle();
        DropKeyIndex(db);
        QVERIFY(!questionbank::KeyIndexReady(connection));
        lookupsAgree(connection);

        QCOMPARE(questionbank::BeginKeyIndexBuild(connection), qint64(3000));
        lookupsAgree(connection);
        for (int part = 1; part <= 3; ++part) {
            QCOMPARE(questionbank::CatchUpKeyPart(connection, 400), qint64(400));
            if (part == 2) {
                // Keyed already, and still waiting.
                platform::db::ExecuteScript(db, "UPDATE t_faq SET question = '改过的题', answer = '改' WHERE rowid = 3;"
                                                "DELETE FROM t_faq WHERE rowid = 5;"
                                                "UPDATE t_faq SET question = '第7题', answer = '答7' WHERE rowid = 2500;"
                                                "DELETE FROM t_faq WHERE rowid = 2600;"
                                                "INSERT INTO t_faq(question, answer) VALUES ('新加的题', '新');");
            }
            lookupsAgree(connection);
        }
    } // stopped: the program ended
    platform::db::Connection connection;
    bank.Open(connection);
    sqlite3 *db = connection.Handle();
    // Not keyed yet: rows 1201-3000 (2600's note stays, the row gone), row 3
    // changed after it was keyed, and the new row.
    QCOMPARE(questionbank::BeginKeyIndexBuild(connection), qint64(3000 - 1200 + 2));
    int parts = 0;
    for (qint64 keyed; (keyed = questionbank::CatchUpKeyPart(connection, 500)) > 0; ++parts)
        QVERIFY(keyed <= 500);
    QCOMPARE(parts, 4);
    QVERIFY(questionbank::KeyIndexReady(connection));
    QCOMPARE(KeyProblems(db), QStringList());
    lookupsAgree(connection);
}

// Checking a question of 100 000 characters (an add's check, and a merge
// of it) under a limit on the process's address space some hundred
// megabytes above what it uses: the check's memory grows with the row, not
// with the bank's indexes. Run in a child process, which the limit ends
// alone when it is exceeded.
void DuplicateKeyTest::longQuestionCheckedInBoundedMemory()
{
#ifdef Q_OS_UNIX
    const QString question = QString(100000, QChar(0x4E00)); // 一一一…: no index keeps it short
    const Rows added = {{question, "答"}};
    const Rows merged = {{question, "答"}, {kLong, "长"}, {question + "二", "答"}};
    const TestBank bank(kBank + added);

    std::fflush(nullptr);
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        int status = 3;
        try {
            QFile self(QStringLiteral("/proc/self/status"));
            qint64 used = 0;
            if (self.open(QIODevice::ReadOnly)) {
                for (const QByteArray &line : self.readAll().split('\n')) {
                    if (line.startsWith("VmSize:"))
                        used = line.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
                }
            }
            const rlim_t bound = rlim_t(used) + (rlim_t(256) << 20);
            const rlimit limit{bound, bound};
            if (used == 0 || setrlimit(RLIMIT_AS, &limit) != 0)
                _exit(4);
            platform::db::Connection connection;
            bank.Open(connection);
            const bool held = questionbank::MarkDuplicates(connection, added).value(0);
            const questionbank::MergeResult result = questionbank::MergeRows(connection, merged);
            status = held && result.added == 1 && result.skipped == 2 ? 0 : 1;
        } catch (...) {
            status = 2;
        }
        _exit(status);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY2(WIFEXITED(status), "the check was killed");
    QCOMPARE(WEXITSTATUS(status), 0);
#else
    QSKIP("address-space limits are a POSIX matter");
#endif
}

QTEST_GUILESS_MAIN(DuplicateKeyTest)
#include "duplicate_key_test.moc"
