// The header writers and the header-mapping VFS: bytes 0-15 belong to the
// program, every byte from 16 on to the engine.

#include "platform/db/connection.h"
#include "platform/db/header_vfs.h"
#include "platform/db/query.h"
#include "platform/db/savepoint.h"
#include "platform/db/statement.h"
#include "questionbank/store/bank_access.h"
#include "questionbank/store/batch_insert.h"
#include "platform/error.h"
#include "support/error_text.h"
#include "questionbank/store/bank_file.h"
#include "support/bank_headers.h"
#include "support/read_file.h"

#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>

using platform::db::Connection;
using platform::db::Query;
using questionbank::QuestionRow;
using questionbank::RestoreDbHeader;
using questionbank::DisguiseDbHeader;
using questionbank::SignPlainDatabase;

namespace {

// The bank password as a QString, passed to every call below that creates or opens a bank.
const QString kPassword = QString::fromLatin1(questionbank::kDatabasePassword);
// The explicit length keeps the trailing NUL, so this is the full 16 bytes the engine puts at the
// front of a plain database.
const QByteArray kSqliteMagic("SQLite format 3\0", 16);

// Truncates, then writes. A failed open only ends this helper at the QVERIFY: the failure is
// recorded, but the calling test goes on.
void WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Deterministic: two calls with the same n give equal lists, so tests compare what they read back
// with a fresh call. Row i has the number i in its question and the answer "是i".
QList<QuestionRow> SomeRows(int n)
{
    QList<QuestionRow> rows;
    for (int i = 0; i < n; ++i)
        rows.append({QStringLiteral("第%1题：长江是中国最长的河流吗？T").arg(i), QStringLiteral("是%1").arg(i)});
    return rows;
}

// When the bank's header is not the Jet signature, this pair of calls raises and leaves the
// connection unconnected, with the path and "Jet 签名" in the error text.
void OpenSigned(Connection &connection, const QString &bank)
{
    questionbank::PointAtBank(connection, bank, kPassword);
    connection.SetConnected(true);
}

} // namespace

// Every test works inside a temporary directory of its own and names its files through Path.
class StoreVfsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    QString Path(const char *name) const { return dir_->filePath(QString::fromLatin1(name)); }

private slots:
    // QtTest calls init before each test function and before each data row. Replacing the pointer
    // removes the previous directory, so every row starts from an empty one.
    void init() { dir_ = std::make_unique<QTemporaryDir>(); }

    // The rows spell out the rule the writers keep. RestoreDbHeader accepts the disguise or the
    // Jet signature and writes the signature. DisguiseDbHeader accepts only the signature.
    // SignPlainDatabase accepts only the engine's own magic. Any other 16 bytes, or a file shorter
    // than 16 bytes, are refused.
    void headerWriterWritesExactlyBytes0To15_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<int>("writer"); // 0 RestoreDbHeader, 1 DisguiseDbHeader, 2 SignPlainDatabase
        QTest::addColumn<bool>("written"); // false: refused, the file keeps every byte
        // A fixed 5000-byte pattern past the header, so any byte a writer touched after 15 would
        // show in the comparison.
        QByteArray body;
        for (int i = 0; i < 5000; ++i)
            body.append(char(i * 7 + 3));
        QTest::newRow("restore over the disguise") << kDisguise + body << 0 << true;
        QTest::newRow("restore over the signature") << kJet + body << 0 << true;
        QTest::newRow("disguise over the signature") << kJet + body << 1 << true;
        QTest::newRow("disguise, exactly 16 bytes") << kJet << 1 << true;
        QTest::newRow("sign a plain database") << kSqliteMagic + body << 2 << true;
        QTest::newRow("restore over a plain database") << kSqliteMagic + body << 0 << false;
        QTest::newRow("disguise over a plain database") << kSqliteMagic + body << 1 << false;
        QTest::newRow("sign over the disguise") << kDisguise + body << 2 << false;
        QTest::newRow("restore over other bytes") << body << 0 << false;
        QTest::newRow("disguise over other bytes") << body << 1 << false;
        QTest::newRow("restore, 10-byte file") << kJet.left(10) << 0 << false;
        QTest::newRow("disguise, empty file") << QByteArray() << 1 << false;
    }
    // Example: in "disguise, exactly 16 bytes", before is kJet and before.mid(16) is empty. The
    // expected file is therefore kDisguise alone, so the writer must not extend the file.
    void headerWriterWritesExactlyBytes0To15()
    {
        QFETCH(QByteArray, before);
        QFETCH(int, writer);
        QFETCH(bool, written);
        const QString path = Path("faq.db");
        WriteAll(path, before);
        // ErrorText runs the lambda and returns the text of whatever it raised, or "<no error>"
        // when nothing was raised.
        const QString error = ErrorText([&] {
            writer == 0 ? RestoreDbHeader(path) : writer == 1 ? DisguiseDbHeader(path) : SignPlainDatabase(path);
        });
        if (!written) {
            QCOMPARE(error, questionbank::UnrecognisedBankMessage(path));
            QCOMPARE(ReadAll(path), before);
            return;
        }
        QCOMPARE(error, QStringLiteral("<no error>"));
        QCOMPARE(ReadAll(path), (writer == 1 ? kDisguise : kJet) + before.mid(16));
    }

    // Neither writer creates the file, or anything else, when the path does not exist.
    void headerWriterOnMissingFileDoesNothing()
    {
        RestoreDbHeader(Path("faq.db"));
        DisguiseDbHeader(Path("faq.db"));
        QVERIFY(QDir(dir_->path()).isEmpty());
    }

    void headerWriterRaisesWhenFileCannotBeOpened()
    {
        // Something that exists but cannot be opened for writing (a directory
        // works even for a privileged user).
        QDir(dir_->path()).mkdir(QStringLiteral("faq.db"));
        const QString path = Path("faq.db");
        // Both writers are held to the same message: the native path after "无法打开文件 ", then a
        // reason starting at the full-width parenthesis.
        for (const QString &error : {ErrorText([&] { RestoreDbHeader(path); }), ErrorText([&] { DisguiseDbHeader(path); })}) {
            QVERIFY2(error.startsWith(QStringLiteral("无法打开文件 ") + QDir::toNativeSeparators(path)), qPrintable(error));
            // The reason in Chinese, not the engine's English.
            const QString reason = error.mid(error.indexOf(u'（'));
            QVERIFY2(!reason.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))), qPrintable(error));
        }
    }

    // This goes through the bank's own opening (OpenSigned), not the read-only one. A disguised
    // bank is refused here too.
    void shimOpensOnlyTheJetSignature_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<bool>("opens");
        QTest::newRow("jet signature") << kJet << true;
        QTest::newRow("disguise header") << kDisguise << false;
        QTest::newRow("sqlite's own magic") << kSqliteMagic << false;
        QTest::newRow("zeros") << QByteArray(16, '\0') << false;
    }
    void shimOpensOnlyTheJetSignature()
    {
        QFETCH(QByteArray, header);
        QFETCH(bool, opens);
        const QString bank = Path("faq.db");
        questionbank::CreateBank(bank, SomeRows(3), kPassword);
        QByteArray bytes = ReadAll(bank);
        // Swaps only bytes 0-15 of a freshly created bank. This way the refusal can come from
        // nothing but the header.
        WriteAll(bank, header + bytes.mid(16));

        Connection connection;
        const QString error = ErrorText([&] { OpenSigned(connection, bank); });
        QCOMPARE(connection.Connected(), opens);
        if (opens) {
            QCOMPARE(questionbank::ReadAllRows(connection), SomeRows(3));
        } else {
            QVERIFY2(error.contains(QDir::toNativeSeparators(bank)), qPrintable(error));
            QVERIFY2(error.contains(QStringLiteral("Jet 签名")), qPrintable(error));
        }
        // Refused or not, the file is as it was.
        connection.SetConnected(false);
        QCOMPARE(ReadAll(bank).left(16), header);
    }

    // Opened to be read, a bank resting with the disguise or with the Jet
    // signature opens without a byte of it written, and cannot be written
    // through that opening; another header is refused.
    void readOnlyOpeningWritesNothing_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<bool>("opens");
        QTest::newRow("disguise header") << kDisguise << true;
        QTest::newRow("jet signature") << kJet << true;
        QTest::newRow("sqlite's own magic") << kSqliteMagic << false;
        QTest::newRow("zeros") << QByteArray(16, '\0') << false;
    }
    void readOnlyOpeningWritesNothing()
    {
        QFETCH(QByteArray, header);
        QFETCH(bool, opens);
        const QString bank = Path("faq.db");
        questionbank::CreateBank(bank, SomeRows(3), kPassword);
        QByteArray bytes = ReadAll(bank);
        WriteAll(bank, bytes.replace(0, 16, header));
        // Recorded so that a write putting back the same bytes would still be caught through the
        // changed modification time.
        const QDateTime modified = QFileInfo(bank).lastModified();

        Connection connection;
        const QString error = ErrorText([&] { questionbank::OpenBankToRead(connection, bank, kPassword); });
        QCOMPARE(connection.Connected(), opens);
        if (opens) {
            QCOMPARE(questionbank::ReadAllRows(connection), SomeRows(3));
            // Writing through the read-only opening must raise. Reading again confirms that
            // nothing was deleted in memory either.
            QVERIFY(ErrorText([&] {
                        platform::db::ExecuteScript(connection.Handle(), "DELETE FROM t_faq");
                    }) != QStringLiteral("<no error>"));
            QCOMPARE(questionbank::ReadAllRows(connection), SomeRows(3));
        } else {
            QCOMPARE(error, questionbank::UnrecognisedBankMessage(bank));
        }
        connection.SetConnected(false);
        QCOMPARE(ReadAll(bank), bytes);
        QCOMPARE(QFileInfo(bank).lastModified(), modified);
        // No journal or other file beside the bank is left behind.
        QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList{QStringLiteral("faq.db")});
    }

    // Two VFSs told different signatures: each writes its own on a new file
    // and opens only that one.
    void eachVfsKeepsTheSignatureItWasTold()
    {
        // Exactly kHeaderSize characters, with no terminating NUL. It is the signature the second
        // VFS is told to write and to accept.
        static const char kOther[platform::db::kHeaderSize] = {'o', 't', 'h', 'e', 'r', ' ', 's', 'i',
                                                               'g', 'n', 'a', 't', 'u', 'r', 'e', '!'};
        const char *other = platform::db::RegisterHeaderVfs("test-other-header", kOther);
        const char *bank = questionbank::BankVfsName();
        // Creating a table forces a write of page 1. Without it, a newly created file would have
        // no header to compare. sqlite3_close_v2 also releases the handle of a failed open.
        auto open = [](const QString &path, const char *vfs, int flags) {
            sqlite3 *db = nullptr;
            const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, vfs);
            if (rc == SQLITE_OK)
                platform::db::ExecuteScript(db, "CREATE TABLE IF NOT EXISTS t(x)");
            sqlite3_close_v2(db);
            return rc;
        };
        const QString path = Path("other.db");
        QCOMPARE(open(path, other, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE), SQLITE_OK);
        QCOMPARE(ReadAll(path).left(16), QByteArray(kOther, 16));
        QCOMPARE(open(path, other, SQLITE_OPEN_READWRITE), SQLITE_OK);
        // Reading kOther, the bank's VFS reports SQLITE_NOTADB rather than opening the file.
        QCOMPARE(open(path, bank, SQLITE_OPEN_READWRITE), SQLITE_NOTADB);
        // The header writers refuse a header they do not know: put the Jet
        // signature in place by hand.
        QByteArray bytes = ReadAll(path);
        WriteAll(path, bytes.replace(0, 16, kJet));
        // With the signatures swapped on disk, the two VFSs swap their answers as well.
        QCOMPARE(open(path, other, SQLITE_OPEN_READWRITE), SQLITE_NOTADB);
        QCOMPARE(open(path, bank, SQLITE_OPEN_READWRITE), SQLITE_OK);
    }

    // A file of 10 bytes cannot hold a full header. It is refused with the path in the message and
    // left untouched.
    void tooShortFileIsRefused()
    {
        const QString bank = Path("faq.db");
        WriteAll(bank, kJet.left(10));
        Connection connection;
        QVERIFY(ErrorText([&] { OpenSigned(connection, bank); }).contains(QDir::toNativeSeparators(bank)));
        QCOMPARE(ReadAll(bank), kJet.left(10));
    }

    // Opened with the signature, then disguised on disk while open: reads,
    // writes and commits (each rewrites page 1) go on through the mapping,
    // and the engine never puts its own bytes into 0-15.
    void readsAndWritesWithTheDisguiseOnDisk()
    {
        const QString bank = Path("faq.db");
        questionbank::CreateBank(bank, SomeRows(10), kPassword);
        Connection connection;
        questionbank::OpenBank(connection, bank, kPassword);
        // OpenBank leaves the disguise on disk for as long as the connection stays open.
        QCOMPARE(ReadAll(bank).left(16), kDisguise);

        Query query(connection);
        QList<QuestionRow> expected = SomeRows(10);
        // Five batches of 400 rows, each with a 300-character answer. The file grows over many
        // pages, and the header is checked after each batch ends.
        for (int batch = 0; batch < 5; ++batch) {
            platform::db::AllOrNothing(connection, "test", [&] {
                for (int i = 0; i < 400; ++i) {
                    const QuestionRow row{QStringLiteral("批%1行%2").arg(batch).arg(i), QString(300, QChar(0x5B57))};
                    questionbank::RunAppendSequence(connection, row.question, row.answer);
                    expected.append(row);
                }
            });
            QCOMPARE(ReadAll(bank).left(16), kDisguise);
        }
        // LIKE '批0%' is a prefix match, mirrored on the expected list by startsWith. Batches 1-4
        // begin "批1" to "批4", so only batch 0 is removed.
        platform::db::RunCommandSequence(query, QStringLiteral("delete from t_faq where question like '批0%'"));
        expected.erase(std::remove_if(expected.begin(), expected.end(),
                                      [](const QuestionRow &r) { return r.question.startsWith(QStringLiteral("批0")); }),
                       expected.end());
        // vacuum rewrites the whole database, page 1 included, yet the disguise must still be what
        // is on disk afterwards.
        platform::db::RunCommandSequence(query, QStringLiteral("vacuum"));
        QCOMPARE(ReadAll(bank).left(16), kDisguise);
        QCOMPARE(questionbank::ReadAllRows(connection), expected);
        connection.SetConnected(false);

        // Only the bank is left: no journal or temporary file survives the commits or the vacuum.
        QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList{QStringLiteral("faq.db")});
        Connection again;
        questionbank::OpenBank(again, bank, kPassword);
        QCOMPARE(questionbank::ReadAllRows(again), expected);
    }

    // A transaction cut off by a crash leaves a hot journal; the next opening
    // rolls it back through the mapping, whatever header is on disk.
    void hotJournalIsRolledBack()
    {
        const QString bank = Path("faq.db");
        questionbank::CreateBank(bank, SomeRows(50), kPassword);
        Connection connection;
        questionbank::OpenBank(connection, bank, kPassword);
        const qint64 sizeBefore = QFileInfo(bank).size();
        sqlite3_exec(connection.Handle(), "PRAGMA cache_size=5", nullptr, nullptr, nullptr);
        Query query(connection);
        // A transaction held open while the files are taken.
        platform::db::ExecuteScript(connection.Handle(), "BEGIN");
        platform::db::RunCommandSequence(query, QStringLiteral("delete from t_faq"));
        for (int i = 0; i < 2000; ++i)
            questionbank::RunAppendSequence(connection, QStringLiteral("半途%1").arg(i), QString(200, QLatin1Char('x')));
        // The small cache has spilled changed pages into the bank: take the
        // files as a crash would leave them.
        QDir(dir_->path()).mkdir(QStringLiteral("crash"));
        const QString crashed = Path("crash/faq.db");
        QVERIFY(QFileInfo(bank).size() > sizeBefore); // the changes reached the file
        // Both copies are taken while the same transaction is still open, with no write between
        // them. Together they are the pair a crash would leave.
        QVERIFY(QFile::copy(bank, crashed));
        QVERIFY(QFile::copy(bank + QStringLiteral("-journal"), crashed + QStringLiteral("-journal")));
        platform::db::ExecuteScript(connection.Handle(), "ROLLBACK");


        Connection recovered;
        questionbank::OpenBank(recovered, crashed, kPassword);
        QCOMPARE(questionbank::ReadAllRows(recovered), SomeRows(50));
        Query count(recovered);
        // A second count by another route, alongside ReadAllRows.
        platform::db::RunQuerySequence(count, QStringLiteral("select * from t_faq"));
        QCOMPARE(count.RecordCount(), 50);
        // Recovery deletes the hot journal, and the file shrinks back to its size before the
        // transaction.
        QVERIFY(!QFile::exists(crashed + QStringLiteral("-journal")));
        QCOMPARE(QFileInfo(crashed).size(), sizeBefore);
        QCOMPARE(ReadAll(crashed).mid(16), ReadAll(bank).mid(16));
        QCOMPARE(ReadAll(crashed).left(16), kDisguise);
    }
};

// A runner with no GUI application. The moc include is needed because the Q_OBJECT class is
// declared in this .cpp.
QTEST_GUILESS_MAIN(StoreVfsTest)
#include "store_vfs_test.moc"
