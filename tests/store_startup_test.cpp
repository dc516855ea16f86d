// The start-up preparation on real files in temporary directories: which
// bank opens, what is renamed, what stays, the headers at rest, errors, an
// interrupted start-up at every step, and the engine's own integrity check.

#include "app/Frmbaby.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/savepoint.h"
#include "platform/db/statement.h"
#include "questionbank/store/batch_insert.h"
#include "platform/error.h"
#include "platform/handler_guard.h"
#include "platform/messages.h"
#include "questionbank/store/bank_file.h"
#include "support/bank_headers.h"
#include "questionbank/store/startup.h"
#include "support/error_text.h"
#include "support/read_file.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <sqlite3.h>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

using app::TFormBaby;
using questionbank::DisguiseDbHeader;
using questionbank::RestoreDbHeader;

using platform::db::Connection;
using platform::db::Query;
using questionbank::QuestionRow;

namespace {

const QString kPassword = QString::fromLatin1(questionbank::kDatabasePassword);

// Builds n rows whose question text carries the tag and the row's index, so comparing what a bank
// reads back with TaggedRows(tag) proves which bank opened and that no row was lost or reordered;
// with tag "A" and the default n of 3 it gives rows 0, 1 and 2, each with the same answer.
QList<QuestionRow> TaggedRows(const QString &tag, int n = 3)
{
    QList<QuestionRow> rows;
    for (int i = 0; i < n; ++i)
        rows.append({QStringLiteral("%1：第%2题，黄河流入哪个海？T").arg(tag).arg(i), QStringLiteral("渤海")});
    return rows;
}

// Replaces the file's whole content. A failed QVERIFY here returns only from this helper and
// records the failure; the calling test goes on.
void WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Lists directories as well as files, so a directory standing where a bank should be, such as the
// faq.db directory made by unwritableBankStopsBeforeTheConnectionString, also appears in the
// listing.
QStringList FilesIn(const QString &dir, const QString &prefix)
{
    QStringList names;
    for (const QString &name : QDir(dir).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
        names.append(prefix + name);
    return names;
}

// Switches the process's current directory for one test.
class CurrentDirectory {
public:
    // The previous directory is read before switching, so the destructor can put it back and the
    // next test starts from the runner's own directory.
    explicit CurrentDirectory(const QString &dir) : previous_(QDir::currentPath()) { QDir::setCurrent(dir); }
    ~CurrentDirectory() { QDir::setCurrent(previous_); }

private:
    QString previous_;
};

// Path of the bank tool's executable, fixed at compile time by a macro; the child-process tests
// first check that this file exists.
QString Tool()
{
    return QStringLiteral(ORVALIN_BANK_TOOL);
}

// Whether `child` ended through std::abort: killed by SIGABRT on Linux; on
// Windows the C runtime ends the program with status 3.
bool Aborted(const QProcess &child)
{
#ifdef Q_OS_WIN
    return child.exitStatus() == QProcess::NormalExit && child.exitCode() == 3;
#else
    return child.exitStatus() == QProcess::CrashExit;
#endif
}

} // namespace

// Each test runs on real files under a fresh temporary root holding an "exe" directory, which
// stands for the executable's folder, and an "other" directory, which serves as a current
// directory elsewhere.
class StoreStartupTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> root_;
    // Ends with a slash, so file names can be appended by plain concatenation, as in exeDir_ +
    // "faq.db".
    QString exeDir_;
    QString otherDir_;

    // "exe/faq.mdb=A" puts a bank tagged A at faq.mdb in the executable's
    // directory, "cwd/..." in the other directory; "!jet" gives the file the
    // Jet signature instead of the disguise header, "!cut" cuts it to half its
    // length and "!empty" to nothing, as a copy killed midway leaves it;
    // "!plain" gives it the engine's own magic (a bank never disguised),
    // "!foreign" makes it a plain database of another program, "!random"
    // 5000 bytes of no format, "!jetjunk" the Jet signature followed by such
    // bytes (an Access file, say) and "!short" 10 bytes.
    QString Place(const QString &entry, QString *tag = nullptr, bool *jet = nullptr) const
    {
        // Trace "exe/Temp.db=T!jet": where is "exe/Temp.db", rest is "T!jet", the tag is "T" and
        // jet is true.
        const QString where = entry.section(QLatin1Char('='), 0, 0);
        const QString rest = entry.section(QLatin1Char('='), 1);
        if (tag)
            *tag = rest.section(QLatin1Char('!'), 0, 0);
        if (jet)
            *jet = rest.endsWith(QLatin1String("!jet"));
        // Any prefix other than "exe/" selects the other directory. mid(4) then drops the prefix,
        // which works because "exe/" and "cwd/" are both four characters long.
        const QString dir = where.startsWith(QLatin1String("exe/")) ? exeDir_ : otherDir_;
        return QDir(dir).filePath(where.mid(4));
    }

    void MakeFiles(const QStringList &entries)
    {
        for (const QString &entry : entries) {
            QString tag;
            bool jet = false;
            const QString path = Place(entry, &tag, &jet);
            // These kinds are raw bytes only; no bank is created for them, so the loop moves
            // straight on to the next entry.
            if (entry.endsWith(QLatin1String("!random")) || entry.endsWith(QLatin1String("!short"))
                || entry.endsWith(QLatin1String("!jetjunk"))) {
                // "!jetjunk" starts with the Jet signature and continues with the same filler
                // bytes as "!random", so only its first bytes look like a known format.
                QByteArray bytes = entry.endsWith(QLatin1String("!jetjunk")) ? kJet : QByteArray();
                // The filler comes from a fixed formula on the index, so every run writes
                // identical bytes: 10 of them for "!short" and 5000 otherwise.
                for (int i = 0; i < (entry.endsWith(QLatin1String("!short")) ? 10 : 5000); ++i)
                    bytes.append(char(i * 37 + 11));
                WriteAll(path, bytes);
                continue;
            }
            if (entry.endsWith(QLatin1String("!foreign"))) {
                sqlite3 *db = nullptr;
                // sqlite3_open creates an ordinary, undisguised database that holds only a notes
                // table, standing for a file some other program made.
                QCOMPARE(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
                sqlite3_exec(db, "CREATE TABLE notes(text); INSERT INTO notes VALUES('x')", nullptr, nullptr, nullptr);
                sqlite3_close(db);
                continue;
            }
            // Every other kind starts as a real bank holding three rows tagged with the entry's
            // tag; the suffix checks below then alter that bank.
            questionbank::CreateBank(path, TaggedRows(tag), kPassword);
            if (jet)
                RestoreDbHeader(path);
            if (entry.endsWith(QLatin1String("!plain"))) {
                QByteArray bytes = ReadAll(path);
                // Overwrites the first 16 bytes with SQLite's standard header string, including
                // its final NUL byte, so the file reads as a bank that was never disguised.
                WriteAll(path, bytes.replace(0, 16, QByteArray("SQLite format 3\0", 16)));
            }
            if (entry.endsWith(QLatin1String("!cut")))
                QVERIFY(QFile::resize(path, QFileInfo(path).size() / 2));
            if (entry.endsWith(QLatin1String("!empty")))
                QVERIFY(QFile::resize(path, 0));
        }
    }

    // Every file of both directories; a damaged bank kept aside is listed as
    // "faq.db.damaged", without its date. The lock file that says the bank is
    // in use while a connection holds it is not listed.
    QStringList AllFiles() const
    {
        QStringList files = FilesIn(exeDir_, QStringLiteral("exe/"));
        // The lock file is dropped only from exe's listing; a file of that name in the other
        // directory would still be listed.
        files.removeAll(QStringLiteral("exe/faq.db.lock"));
        files += FilesIn(otherDir_, QStringLiteral("cwd/"));
        for (QString &file : files)
            file.replace(QRegularExpression(QStringLiteral("\\.damaged-.*$")), QStringLiteral(".damaged"));
        // Sorted so the comparison does not depend on directory order; "cwd/" entries come before
        // "exe/" entries.
        files.sort();
        return files;
    }

    QString DamagedBank() const
    {
        const QStringList kept = QDir(exeDir_).entryList({QStringLiteral("faq.db.damaged-*")}, QDir::Files);
        // Returns the full path only when exactly one kept-aside copy exists; otherwise it returns
        // an empty string, which scenarios takes to mean no notice is expected.
        return kept.size() == 1 ? exeDir_ + kept.first() : QString();
    }

private slots:
    void init()
    {
        // Runs before every test function and every data row. Replacing the pointer deletes the
        // previous temporary directory along with its files.
        root_ = std::make_unique<QTemporaryDir>();
        QDir(root_->path()).mkpath(QStringLiteral("exe"));
        QDir(root_->path()).mkpath(QStringLiteral("other"));
        exeDir_ = root_->filePath(QStringLiteral("exe")) + QLatin1Char('/');
        otherDir_ = root_->filePath(QStringLiteral("other")) + QLatin1Char('/');
    }

    void scenarios_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("startedInExeDir");
        QTest::addColumn<QString>("opened"); // tag of the bank that opens; empty: none
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("error"); // when none opens: the one error box, %1 the bank, %2 Temp.db
        const QString missing = QStringLiteral("无法打开数据库文件“%1”；请确认它存在、它所在的文件夹可以读写，然后再试一次。");
        // Built with a literal "%1", so the same arg() call in scenarios can fill in the bank's
        // path for this message as for the others.
        const QString unrecognised = questionbank::UnrecognisedBankMessage(QStringLiteral("%1"));

        // A lone faq.mdb in the executable's directory is renamed to faq.db and opened.
        QTest::newRow("only faq.mdb, started in its directory")
            << QStringList{QStringLiteral("exe/faq.mdb=A")} << true << QStringLiteral("A")
            << QStringList{QStringLiteral("exe/faq.db")} << QString();
        QTest::newRow("faq.mdb beside faq.db stays untouched")
            << QStringList{QStringLiteral("exe/faq.mdb=M"), QStringLiteral("exe/faq.db=D")} << true
            << QStringLiteral("D") << QStringList{QStringLiteral("exe/faq.db"), QStringLiteral("exe/faq.mdb")}
            << QString();
        // The faq.mdb in the current directory is renamed to faq.db there, but the bank that opens
        // is the one in the executable's directory.
        QTest::newRow("other current directory: its faq.mdb renamed there, exe's bank opened")
            << QStringList{QStringLiteral("cwd/faq.mdb=M"), QStringLiteral("exe/faq.db=D")} << false
            << QStringLiteral("D") << QStringList{QStringLiteral("cwd/faq.db"), QStringLiteral("exe/faq.db")}
            << QString();
        // The rename in the current directory still takes place, yet nothing exists in the
        // executable's directory, so the start-up reports the missing-file error.
        QTest::newRow("other current directory holding the only bank")
            << QStringList{QStringLiteral("cwd/faq.mdb=M")} << false << QString()
            << QStringList{QStringLiteral("cwd/faq.db")} << missing;
        QTest::newRow("bank with the Jet signature")
            << QStringList{QStringLiteral("exe/faq.db=J!jet")} << true << QStringLiteral("J")
            << QStringList{QStringLiteral("exe/faq.db")} << QString();
        // With no faq.db present, a whole Temp.db left behind takes faq.db's place.
        QTest::newRow("left-over Temp.db, faq.db missing")
            << QStringList{QStringLiteral("exe/Temp.db=T")} << true << QStringLiteral("T")
            << QStringList{QStringLiteral("exe/faq.db")} << QString();
        QTest::newRow("left-over signed Temp.db, faq.db missing")
            << QStringList{QStringLiteral("exe/Temp.db=T!jet")} << true << QStringLiteral("T")
            << QStringList{QStringLiteral("exe/faq.db")} << QString();
        // Temp.db is removed here only because it proves to be a whole bank of this program, while
        // faq.db itself is present.
        QTest::newRow("left-over Temp.db beside faq.db is removed")
            << QStringList{QStringLiteral("exe/Temp.db=T!jet"), QStringLiteral("exe/faq.db=D")} << true
            << QStringLiteral("D") << QStringList{QStringLiteral("exe/faq.db")} << QString();
        // The damaged faq.db is not deleted; it is kept aside, and the whole Temp.db becomes the
        // new faq.db.
        QTest::newRow("faq.db cut short, Temp.db whole: faq.db kept aside")
            << QStringList{QStringLiteral("exe/faq.db=D!cut"), QStringLiteral("exe/Temp.db=T!jet")} << true
            << QStringLiteral("T") << QStringList{QStringLiteral("exe/faq.db"), QStringLiteral("exe/faq.db.damaged")}
            << QString();
        QTest::newRow("faq.db emptied, Temp.db whole: faq.db kept aside")
            << QStringList{QStringLiteral("exe/faq.db=D!empty"), QStringLiteral("exe/Temp.db=T")} << true
            << QStringLiteral("T") << QStringList{QStringLiteral("exe/faq.db"), QStringLiteral("exe/faq.db.damaged")}
            << QString();
        QTest::newRow("nothing at all") << QStringList{} << true << QString() << QStringList{} << missing;

        // Files that are not a bank of this program keep every byte.
        QTest::newRow("plain database that is a bank of ours: accepted and disguised")
            << QStringList{QStringLiteral("exe/faq.db=P!plain")} << true << QStringLiteral("P")
            << QStringList{QStringLiteral("exe/faq.db")} << QString();
        QTest::newRow("plain database of another program: refused")
            << QStringList{QStringLiteral("exe/faq.db=F!foreign")} << true << QString()
            << QStringList{QStringLiteral("exe/faq.db")} << unrecognised;
        QTest::newRow("file of no known format: refused")
            << QStringList{QStringLiteral("exe/faq.db=R!random")} << true << QString()
            << QStringList{QStringLiteral("exe/faq.db")} << unrecognised;
        QTest::newRow("10-byte file: refused")
            << QStringList{QStringLiteral("exe/faq.db=S!short")} << true << QString()
            << QStringList{QStringLiteral("exe/faq.db")} << unrecognised;
        // This message uses both placeholders: %1 for faq.db's path and %2 for Temp.db's path.
        QTest::newRow("faq.db missing, Temp.db of no format: neither used")
            << QStringList{QStringLiteral("exe/Temp.db=G!random")} << true << QString()
            << QStringList{QStringLiteral("exe/Temp.db")}
            << QStringLiteral("找不到题库 %1，旁边留下的 %2 也不是完整的题库，程序没有用它；"
                              "请把完好的 faq.db 放回这个文件夹，然后重新启动。");
        QTest::newRow("faq.db missing, Temp.db cut short: neither used")
            << QStringList{QStringLiteral("exe/Temp.db=G!cut")} << true << QString()
            << QStringList{QStringLiteral("exe/Temp.db")}
            << QStringLiteral("找不到题库 %1，旁边留下的 %2 也不是完整的题库，程序没有用它；"
                              "请把完好的 faq.db 放回这个文件夹，然后重新启动。");
        // Only a Temp.db that proves to be a whole bank of this program is
        // removed: anything else of that name is someone else's file.
        QTest::newRow("Temp.db of another program beside faq.db stays")
            << QStringList{QStringLiteral("exe/Temp.db=F!foreign"), QStringLiteral("exe/faq.db=D")} << true
            << QStringLiteral("D") << QStringList{QStringLiteral("exe/Temp.db"), QStringLiteral("exe/faq.db")}
            << QString();
        QTest::newRow("Temp.db of no format beside faq.db stays")
            << QStringList{QStringLiteral("exe/Temp.db=R!random"), QStringLiteral("exe/faq.db=D")} << true
            << QStringLiteral("D") << QStringList{QStringLiteral("exe/Temp.db"), QStringLiteral("exe/faq.db")}
            << QString();
        QTest::newRow("Temp.db with the Jet signature that is no bank stays")
            << QStringList{QStringLiteral("exe/Temp.db=J!jetjunk"), QStringLiteral("exe/faq.db=D")} << true
            << QStringLiteral("D") << QStringList{QStringLiteral("exe/Temp.db"), QStringLiteral("exe/faq.db")}
            << QString();
        // A faq.db of no format is handled like a damaged one when a whole Temp.db is present:
        // kept aside and replaced.
        QTest::newRow("faq.db of no format, Temp.db whole: faq.db kept aside")
            << QStringList{QStringLiteral("exe/faq.db=R!random"), QStringLiteral("exe/Temp.db=T")} << true
            << QStringLiteral("T") << QStringList{QStringLiteral("exe/faq.db"), QStringLiteral("exe/faq.db.damaged")}
            << QString();
    }
    void scenarios()
    {
        QFETCH(QStringList, files);
        QFETCH(bool, startedInExeDir);
        QFETCH(QString, opened);
        QFETCH(QStringList, after);
        QFETCH(QString, error);
        MakeFiles(files);
        // What each bank holds from byte 16 on, to check nothing there moves.
        QMap<QString, QByteArray> bodies;
        // Keyed by path, holding each file's full bytes from before the start-up.
        QMap<QString, QByteArray> whole;
        for (const QString &entry : files) {
            QString tag;
            const QString path = Place(entry, &tag);
            bodies[tag] = ReadAll(path).mid(16);
            whole[path] = ReadAll(path);
        }

        CurrentDirectory cwd(startedInExeDir ? exeDir_ : otherDir_);
        Connection connection;
        platform::MessageRecorder recorder;
        QStringList notices;
        // The preparation runs inside the guard so that an error it raises ends up as a recorded
        // error box, which the checks below read, rather than ending the test.
        platform::RunGuarded([&] { notices = questionbank::PrepareQuestionBank(connection, exeDir_); });

        QCOMPARE(AllFiles(), after);
        const QString bank = exeDir_ + QStringLiteral("faq.db");
        const QString damaged = DamagedBank();
        // Exactly one notice is expected when a damaged copy was kept aside, and none otherwise.
        QCOMPARE(notices.size(), damaged.isEmpty() ? 0 : 1);
        if (!damaged.isEmpty()) {
            QVERIFY2(notices.first().contains(QDir::toNativeSeparators(damaged)), qPrintable(notices.first()));
            // The kept copy must equal faq.db's bytes as they were before the start-up.
            QCOMPARE(ReadAll(damaged), whole.value(bank)); // kept whole, never deleted
        }
        if (opened.isEmpty()) {
            QCOMPARE(recorder.errorBoxes(),
                     QStringList{error.arg(QDir::toNativeSeparators(bank), QDir::toNativeSeparators(exeDir_ + QStringLiteral("Temp.db")))});
            QVERIFY(!connection.Connected());
            // Refused: every file keeps every byte.
            for (auto it = whole.cbegin(); it != whole.cend(); ++it) {
                if (QFileInfo::exists(it.key()))
                    QCOMPARE(ReadAll(it.key()), it.value());
            }
            // Every later statement tries again and fails again, creating nothing.
            Query query(connection);
            // Querying the unconnected connection makes a new attempt to connect; it must fail
            // with a second error box and create no file.
            platform::RunGuarded([&] { platform::db::RunQuerySequence(query, QStringLiteral("select * from t_faq")); });
            QCOMPARE(recorder.errorBoxes().size(), 2);
            QCOMPARE(AllFiles(), after);
            return;
        }
        // When a bank opens, the start-up must show no message box of any kind.
        QCOMPARE(recorder.shown(), QStringList{});
        QVERIFY(connection.Connected());
        QCOMPARE(questionbank::ReadAllRows(connection), TaggedRows(opened));
        const QByteArray onDisk = ReadAll(bank);
        QCOMPARE(onDisk.left(16), kDisguise);
        // Everything from byte 16 on matches the source file, so the start-up changed only the
        // header; for example, the "!plain" bank gets the disguise header in place of SQLite's
        // own, and a Temp.db's body reaches faq.db unchanged.
        QCOMPARE(onDisk.mid(16), bodies.value(opened));
        // A faq.mdb that was not renamed, a Temp.db that was not taken, keep every byte.
        for (auto it = whole.cbegin(); it != whole.cend(); ++it) {
            if (it.key() != bank && QFileInfo::exists(it.key()))
                QCOMPARE(ReadAll(it.key()), it.value());
        }
    }

    void unwritableBankStopsBeforeTheConnectionString()
    {
        // A directory named faq.db stands where the bank should be, so the bank cannot be opened
        // as a file.
        QDir(exeDir_).mkdir(QStringLiteral("faq.db"));
        CurrentDirectory cwd(exeDir_);
        Connection connection;
        platform::MessageRecorder recorder;
        platform::RunGuarded([&] { questionbank::PrepareQuestionBank(connection, exeDir_); });
        QCOMPARE(recorder.errorBoxes().size(), 1);
        QVERIFY2(recorder.errorBoxes().first().startsWith(QStringLiteral("无法打开文件 %1").arg(QDir::toNativeSeparators(exeDir_ + QStringLiteral("faq.db")))),
                 qPrintable(recorder.errorBoxes().first()));
        QVERIFY(!connection.Connected());
        // An empty connection string shows that the preparation stopped before it built one.
        QCOMPARE(connection.ConnectionString(), QString());
    }

    // A bank the start-up or the bank tool refuses keeps every byte, its
    // header included; a damaged one (with no whole Temp.db to take its
    // place) is kept whole under another name, and the message says so in
    // Chinese.
    void refusedBankKeepsEveryByte_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("keptAsDamaged");
        QTest::addColumn<QString>("says"); // a piece of the one error box
        QTest::newRow("wrong password") << QStringLiteral("password") << false << QStringLiteral("的密码不对");
        QTest::newRow("trigger of its own") << QStringLiteral("trigger") << false << QStringLiteral("不是本程序建立的");
        QTest::newRow("cut short") << QStringLiteral("cut") << true << QStringLiteral("结尾缺了一段");
        QTest::newRow("first page damaged") << QStringLiteral("page") << true << QStringLiteral("数据页已损坏");
    }
    void refusedBankKeepsEveryByte()
    {
        QFETCH(QString, kind);
        QFETCH(bool, keptAsDamaged);
        QFETCH(QString, says);
        const QString bank = exeDir_ + QStringLiteral("faq.db");
        // Only the "password" kind creates the bank with a different password; the other kinds
        // create a good bank and then damage it below.
        questionbank::CreateBank(bank, TaggedRows(QStringLiteral("P"), 400),
                                 kind == QLatin1String("password") ? QStringLiteral("another") : kPassword);
        if (kind == QLatin1String("trigger")) {
            // The header is put back before the bank is opened through the bank's own VFS to plant
            // the trigger, and the file is disguised again afterwards. The result is a bank that
            // is otherwise valid but carries a trigger this program did not create.
            RestoreDbHeader(bank);
            sqlite3 *db = nullptr;
            QCOMPARE(sqlite3_open_v2(bank.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE,
                                     questionbank::BankVfsName()),
                     SQLITE_OK);
            QCOMPARE(sqlite3_exec(db, "CREATE TRIGGER planted AFTER INSERT ON t_faq BEGIN DELETE FROM t_faq; END",
                                  nullptr, nullptr, nullptr),
                     SQLITE_OK);
            sqlite3_close(db);
            DisguiseDbHeader(bank);
        }
        if (kind == QLatin1String("cut"))
            QVERIFY(QFile::resize(bank, QFileInfo(bank).size() / 2));
        if (kind == QLatin1String("page")) {
            QByteArray bytes = ReadAll(bank);
            // Bytes 100 to 4095, 3996 in all, cover the first 4096 bytes after SQLite's 100-byte
            // database header, so the schema page is ruined while the header stays readable.
            for (int i = 100; i < 4096; ++i)
                bytes[i] = char(0xA5);
            WriteAll(bank, bytes);
        }
        const QByteArray before = ReadAll(bank);

        // The bank tool's opening.
        const QString copy = otherDir_ + QStringLiteral("copy.db");
        WriteAll(copy, before);
        {
            Connection connection;
            QVERIFY(ErrorText([&] { questionbank::OpenBank(connection, copy, kPassword); }) != QStringLiteral("<no error>"));
        }
        QCOMPARE(ReadAll(copy), before);
        // The copy is removed so that it does not appear in the AllFiles checks below.
        QVERIFY(QFile::remove(copy));

        // The start-up.
        CurrentDirectory cwd(exeDir_);
        Connection connection;
        platform::MessageRecorder recorder;
        platform::RunGuarded([&] { questionbank::PrepareQuestionBank(connection, exeDir_); });
        QVERIFY(!connection.Connected());
        QCOMPARE(recorder.errorBoxes().size(), 1);
        const QString box = recorder.errorBoxes().first();
        QVERIFY2(box.contains(says), qPrintable(box));
        // The message must not carry the engine's English wording.
        QVERIFY2(!box.contains(QLatin1String("database")), qPrintable(box)); // no engine English
        // A wrong password or a foreign trigger leaves faq.db in place, byte for byte.
        if (!keptAsDamaged) {
            QCOMPARE(AllFiles(), QStringList{QStringLiteral("exe/faq.db")});
            QCOMPARE(ReadAll(bank), before);
            return;
        }
        // A damaged bank no longer sits at faq.db; only the kept-aside copy remains, and the
        // message names its path.
        QCOMPARE(AllFiles(), QStringList{QStringLiteral("exe/faq.db.damaged")});
        QCOMPARE(ReadAll(DamagedBank()), before);
        QVERIFY2(box.contains(QDir::toNativeSeparators(DamagedBank())), qPrintable(box));
    }

    // A symbolic link in the lock file's place is never followed: the file
    // it names is neither made nor changed, and the bank opens.
    void lockFileLinkIsNeverFollowed_data()
    {
        QTest::addColumn<bool>("targetExists");
        QTest::newRow("dangling link") << false;
        QTest::newRow("link to another file") << true;
    }
    void lockFileLinkIsNeverFollowed()
    {
        QFETCH(bool, targetExists);
        const QString target = otherDir_ + QStringLiteral("target");
        const QByteArray content("not a lock file");
        if (targetExists)
            WriteAll(target, content);
        // A symbolic link is placed where the lock file goes, pointing into the other directory;
        // in the "dangling link" row its target does not exist.
        QVERIFY(QFile::link(target, exeDir_ + QStringLiteral("faq.db.lock")));
        questionbank::CreateBank(exeDir_ + QStringLiteral("faq.db"), TaggedRows(QStringLiteral("L")), kPassword);

        CurrentDirectory cwd(exeDir_);
        Connection connection;
        questionbank::PrepareQuestionBank(connection, exeDir_);
        QCOMPARE(questionbank::ReadAllRows(connection), TaggedRows(QStringLiteral("L")));
        // The dangling link's target was never created, and an existing target still holds its
        // original content.
        QCOMPARE(QFileInfo::exists(target), targetExists);
        if (targetExists)
            QCOMPARE(ReadAll(target), content);
        // AllFiles hides exe/faq.db.lock, so whatever the start-up did with the link, only the
        // link's target and the bank can appear.
        const QStringList after = targetExists ? QStringList{QStringLiteral("cwd/target"), QStringLiteral("exe/faq.db")}
                                               : QStringList{QStringLiteral("exe/faq.db")};
        QCOMPARE(AllFiles(), after);
    }

    // A write killed halfway leaves a journal beside the bank. Copied back
    // over faq.db, a backup from before that write must not get the
    // journal's pages: the journal is kept aside, renamed, with a notice, and
    // the backup opens whole. A journal that belongs to the bank as it lies
    // there is played as always.
    void journalOfAnotherStateIsKeptAside_data()
    {
        QTest::addColumn<QString>("restored");
        QTest::addColumn<bool>("keptAside");
        QTest::newRow("older backup put back") << QStringLiteral("older") << true;
        QTest::newRow("another bank put back") << QStringLiteral("other") << true;
        QTest::newRow("copy taken right before the write") << QStringLiteral("justBefore") << false;
        QTest::newRow("the bank as the write left it") << QStringLiteral("crashed") << false;
    }
    void journalOfAnotherStateIsKeptAside()
    {
        QFETCH(QString, restored);
        QFETCH(bool, keptAside);
        const QString bank = exeDir_ + QStringLiteral("faq.db");
        const QString journal = bank + QStringLiteral("-journal");
        // Rows added in transactions of their own, as a player adds questions.
        auto addRows = [](const QString &path, const QString &tag, int transactions) {
            Connection connection;
            questionbank::OpenBank(connection, path, kPassword);
            for (int t = 0; t < transactions; ++t)
                questionbank::RunAppendSequence(connection, QStringLiteral("%1%2").arg(tag).arg(t), QStringLiteral("答"));
        };
        // The bank's states are snapshotted in order: older, with 50 rows; justBefore, after three
        // more transactions; and crashedBank, taken in the middle of a large uncommitted write.
        questionbank::CreateBank(bank, TaggedRows(QStringLiteral("B"), 50), kPassword);
        const QByteArray older = ReadAll(bank);
        addRows(bank, QStringLiteral("新题"), 3);
        const QByteArray justBefore = ReadAll(bank);
        QList<QuestionRow> rowsJustBefore;
        {
            Connection connection;
            questionbank::OpenBank(connection, bank, kPassword);
            rowsJustBefore = questionbank::ReadAllRows(connection);
        }
        QByteArray crashedBank;
        QByteArray crashJournal;
        {
            Connection connection;
            questionbank::OpenBank(connection, bank, kPassword);
            // A cache of only five pages makes the engine spill changed pages into the bank file
            // before commit, so the file on disk already differs while the transaction is still
            // open.
            sqlite3_exec(connection.Handle(), "PRAGMA cache_size=5", nullptr, nullptr, nullptr);
            platform::db::ExecuteScript(connection.Handle(), "BEGIN"); // held open while the files are taken
            platform::db::ExecuteScript(connection.Handle(), "DELETE FROM t_faq");
            // 1500 rows of 200 characters each overflow that small cache many times over, so both
            // the bank and its journal grow while the transaction stays open.
            for (int i = 0; i < 1500; ++i)
                questionbank::RunAppendSequence(connection, QStringLiteral("半途%1").arg(i), QString(200, QLatin1Char('x')));
            // The bank and its journal are read while the transaction is still open, which is what
            // a killed write would leave on disk.
            crashedBank = ReadAll(bank);
            crashJournal = ReadAll(journal);
            // Rolling back returns the real bank to its justBefore state.
            platform::db::ExecuteScript(connection.Handle(), "ROLLBACK");
        }
        // Confirms the spill really happened; without it, the crashed and justBefore cases would
        // be identical.
        QVERIFY(crashedBank != justBefore); // the write had reached the bank
        const QString other = otherDir_ + QStringLiteral("other.db");
        questionbank::CreateBank(other, TaggedRows(QStringLiteral("X"), 80), kPassword);
        addRows(other, QStringLiteral("别的"), 8);

        // For the "justBefore" and "crashed" rows, the journal belongs to the bank: played back,
        // it restores the rows as they were just before the write.
        QList<QuestionRow> expected = rowsJustBefore;
        if (restored == QLatin1String("older")) {
            WriteAll(bank, older);
            expected = TaggedRows(QStringLiteral("B"), 50);
        } else if (restored == QLatin1String("other")) {
            WriteAll(bank, ReadAll(other));
            Connection connection;
            questionbank::OpenBank(connection, other, kPassword);
            expected = questionbank::ReadAllRows(connection);
        } else {
            WriteAll(bank, restored == QLatin1String("justBefore") ? justBefore : crashedBank);
        }
        // The crash's journal is put beside whichever bank was written back.
        WriteAll(journal, crashJournal);

        CurrentDirectory cwd(exeDir_);
        Connection connection;
        const QStringList notices = questionbank::PrepareQuestionBank(connection, exeDir_);
        QCOMPARE(questionbank::ReadAllRows(connection), expected);
        platform::db::Statement check(connection, QStringLiteral("PRAGMA integrity_check"));
        QVERIFY(check.Step());
        QCOMPARE(check.ColumnText(0), QStringLiteral("ok"));
        // In every case the journal no longer sits at its own name: it was either played back or
        // renamed aside.
        QVERIFY(!QFileInfo::exists(journal));
        if (!keptAside) {
            QCOMPARE(notices, QStringList{});
            return;
        }
        // A journal that does not belong to the bank is kept under the journal's name plus
        // ".foreign", unchanged, and the single notice names that file.
        const QString keptAs = journal + QStringLiteral(".foreign");
        QCOMPARE(ReadAll(keptAs), crashJournal);
        QCOMPARE(notices.size(), 1);
        QVERIFY2(notices.first().contains(QDir::toNativeSeparators(keptAs)), qPrintable(notices.first()));
    }

    // One program at a time uses a bank: a second start-up on a bank in use
    // (another user's program on a shared bank) is told so and opens
    // nothing; once the first lets go, it opens.
    void bankInUseIsNotOpenedASecondTime()
    {
        questionbank::CreateBank(exeDir_ + QStringLiteral("faq.db"), TaggedRows(QStringLiteral("U")), kPassword);
        CurrentDirectory cwd(exeDir_);
        // Held through a pointer so that reset() can close the first user in the middle of the
        // test.
        auto first = std::make_unique<Connection>();
        questionbank::PrepareQuestionBank(*first, exeDir_);
        QVERIFY(QFileInfo::exists(exeDir_ + QStringLiteral("faq.db.lock")));
        Connection second;
        // ErrorText captures the error raised by the second start-up so its text can be checked.
        const QString error = ErrorText([&] { questionbank::PrepareQuestionBank(second, exeDir_); });
        QVERIFY2(error.contains(QStringLiteral("正被另一个 Orvalin 使用")), qPrintable(error));
        QVERIFY(!second.Connected());
        QCOMPARE(questionbank::ReadAllRows(*first), TaggedRows(QStringLiteral("U")));
        first.reset();
        // Closing the first connection removes the lock file.
        QVERIFY(!QFileInfo::exists(exeDir_ + QStringLiteral("faq.db.lock")));
        // The same Connection object that was refused is reused, and this time the bank opens.
        questionbank::PrepareQuestionBank(second, exeDir_);
        QCOMPARE(questionbank::ReadAllRows(second), TaggedRows(QStringLiteral("U")));
    }

    // The same across users: a shared folder both may write, the bank in use
    // by a program of this user, a start-up as the user "nobody".
    void bankInUseByAnotherUserIsNotOpened()
    {
#ifdef Q_OS_WIN
        QSKIP("another user's program is started with Linux's setpriv");
#else
        // Switching to another user id through setpriv needs root privileges.
        if (::geteuid() != 0)
            QSKIP("starting a program as another user needs root");
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (setpriv.isEmpty())
            QSKIP("setpriv is not installed");
        const QString bank = exeDir_ + QStringLiteral("faq.db");
        questionbank::CreateBank(bank, TaggedRows(QStringLiteral("S")), kPassword);
        // Read and write for owner, group and others, with execute added on the directories, so
        // the user "nobody" can reach and write the bank; it is therefore the lock, not the
        // permissions, that must stop the second start-up.
        const auto all = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup
                         | QFile::ReadOther | QFile::WriteOther;
        QVERIFY(QFile::setPermissions(root_->path(), all | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
        QVERIFY(QFile::setPermissions(exeDir_, all | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
        QVERIFY(QFile::setPermissions(bank, all));
        CurrentDirectory cwd(exeDir_);
        Connection first;
        questionbank::PrepareQuestionBank(first, exeDir_);
        const QByteArray before = ReadAll(bank);

        QProcess second;
        second.setWorkingDirectory(exeDir_);
        // setpriv runs the tool's start-up as nobody/nogroup with no supplementary groups, on the
        // same folder while this process holds the bank.
        second.start(setpriv, {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                               QStringLiteral("--clear-groups"), QStringLiteral("--"), Tool(),
                               QStringLiteral("startup"), exeDir_});
        QVERIFY(second.waitForFinished(30000));
        const QString said = QString::fromUtf8(second.readAllStandardError());
        // The refused start-up exits with status 1 and writes its message to standard error.
        QCOMPARE(second.exitCode(), 1);
        QVERIFY2(said.contains(QStringLiteral("正被另一个 Orvalin 使用")), qPrintable(said));
        QCOMPARE(ReadAll(bank), before);
        QCOMPARE(questionbank::ReadAllRows(first), TaggedRows(QStringLiteral("S")));
#endif
    }

    void executableDirectoryHasNoLengthLimit()
    {
        QString deep = exeDir_;
        // Each level adds nine Chinese characters at three UTF-8 bytes each, plus "_N/", for 30
        // bytes per level; six levels give 180 bytes, which with exeDir_ passes the 200 checked
        // below.
        for (int i = 0; i < 6; ++i)
            deep += QStringLiteral("一个很长的目录名字_%1/").arg(i);
        QVERIFY(QDir().mkpath(deep));
        QVERIFY(deep.toUtf8().size() > 200);
        questionbank::CreateBank(deep + QStringLiteral("faq.db"), TaggedRows(QStringLiteral("L")), kPassword);
        // The current directory is exeDir_, not the deep folder, so the bank can be found only
        // through the folder passed in.
        CurrentDirectory cwd(exeDir_);
        Connection connection;
        questionbank::PrepareQuestionBank(connection, deep);
        QCOMPARE(questionbank::ReadAllRows(connection), TaggedRows(QStringLiteral("L")));
    }

    // The main window's create handler runs the preparation on the bank in
    // the folder it is given; without one it shows exactly one error box and
    // creates no file.
    void formCreateWithoutBankShowsOneErrorBox()
    {
        const QString bank = questionbank::BankPath(exeDir_);
        // The current directory holds no bank either, so nothing can be found there.
        CurrentDirectory cwd(otherDir_);
        platform::MessageRecorder recorder;
        {
            // Constructing the window runs its create handler; the window is destroyed at the end
            // of the block, before the files are listed.
            TFormBaby window(exeDir_);
            QVERIFY(!window.ADOConnection1->Connected());
        }
        QCOMPARE(recorder.errorBoxes(),
                 QStringList{QStringLiteral("无法打开数据库文件“%1”；请确认它存在、它所在的文件夹可以读写，然后再试一次。")
                                 .arg(QDir::toNativeSeparators(bank))});
        // No file is created in either directory, not even a lock file.
        QCOMPARE(AllFiles(), QStringList{});
    }

    // A start-up killed right after any step leaves a bank that the next
    // start-up opens with every row.
    void startupInterruptedAtEachStep_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("step");
        // The four layouts are a disguised faq.db, a faq.db with the Jet signature, a lone Temp.db
        // and a lone faq.mdb.
        const QStringList layouts = {QStringLiteral("exe/faq.db=K"), QStringLiteral("exe/faq.db=K!jet"),
                                     QStringLiteral("exe/Temp.db=K"), QStringLiteral("exe/faq.mdb=K")};
        for (const QString &layout : layouts) {
            // One row for each step number from kRenameDelivery through kRemoveScratch, for each
            // layout.
            for (int step = questionbank::kRenameDelivery; step <= questionbank::kRemoveScratch; ++step)
                QTest::addRow("%s, killed after step %d", qPrintable(layout), step) << layout << step;
        }
    }
    void startupInterruptedAtEachStep()
    {
        QFETCH(QString, layout);
        QFETCH(int, step);
        QVERIFY2(QFileInfo::exists(Tool()), "orvalin-bank is built with the program");
        const QList<QuestionRow> rows = TaggedRows(QStringLiteral("K"), 500);
        questionbank::CreateBank(Place(layout), rows, kPassword);
        if (layout.endsWith(QLatin1String("!jet")))
            RestoreDbHeader(Place(layout));

        QProcess child;
        child.setWorkingDirectory(exeDir_);
        // The step number tells the tool which step to stop after; the test then requires the tool
        // to have ended through an abort.
        child.start(Tool(), {QStringLiteral("startup"), exeDir_, QString::number(step)});
        QVERIFY(child.waitForFinished(30000));
        QVERIFY2(Aborted(child), qPrintable(child.readAllStandardError()));

        CurrentDirectory cwd(exeDir_);
        Connection connection;
        // The following start-up runs in this process, on whatever files the killed start-up left
        // behind.
        questionbank::PrepareQuestionBank(connection, exeDir_);
        QCOMPARE(questionbank::ReadAllRows(connection), rows);
        Query query(connection);
        platform::db::RunQuerySequence(query, QStringLiteral("select * from t_faq"));
        // The row count is also checked through the Query path, not only through ReadAllRows.
        QCOMPARE(query.RecordCount(), int(rows.size()));
        // After recovery only faq.db remains: no Temp.db, no faq.mdb and no kept-aside copy.
        QCOMPARE(AllFiles(), QStringList{QStringLiteral("exe/faq.db")});
        QCOMPARE(ReadAll(exeDir_ + QStringLiteral("faq.db")).left(16), kDisguise);
    }

    // Killed from outside at arbitrary moments (not only between steps), the
    // start-up still leaves a bank that opens with every row.
    void startupKilledAtArbitraryMoments()
    {
        QVERIFY2(QFileInfo::exists(Tool()), "orvalin-bank is built with the program");
        const QList<QuestionRow> rows = TaggedRows(QStringLiteral("R"), 300);
        questionbank::CreateBank(exeDir_ + QStringLiteral("faq.db"), rows, kPassword);
        for (int attempt = 0; attempt < 30; ++attempt) {
            QProcess child;
            child.setWorkingDirectory(exeDir_);
            child.start(Tool(), {QStringLiteral("startup"), exeDir_});
            QVERIFY(child.waitForStarted(10000));
            // Delays in microseconds for attempts 0, 1, 2 and 3 are 0, 4111, 8222 and 333 (12333
            // mod 12000), so the kill moments walk through the first 12 ms of the child's run.
            QThread::usleep((attempt * 4111) % 12000); // spread over the child's run (~10 ms)
            child.kill();
            child.waitForFinished(10000);

            const QByteArray header = ReadAll(exeDir_ + QStringLiteral("faq.db")).left(16);
            // Whenever it is killed, the file must carry one of the two known headers, never a
            // torn mix of them.
            QVERIFY2(header == kJet || header == kDisguise, header.toHex().constData());
            Connection connection;
            CurrentDirectory cwd(exeDir_);
            // A normal start-up after each kill must recover the bank with every row; the same
            // bank is killed again on the next attempt.
            questionbank::PrepareQuestionBank(connection, exeDir_);
            QCOMPARE(questionbank::ReadAllRows(connection), rows);
        }
        QCOMPARE(AllFiles(), QStringList{QStringLiteral("exe/faq.db")});
    }

    // Two copies started on the same bank at the same moment both open it:
    // their header swaps take turns, and the bank stays whole.
    void twoStartupsAtOnceBothOpen()
    {
        QVERIFY2(QFileInfo::exists(Tool()), "orvalin-bank is built with the program");
        const QList<QuestionRow> rows = TaggedRows(QStringLiteral("W"), 50);
        questionbank::CreateBank(exeDir_ + QStringLiteral("faq.db"), rows, kPassword);
        for (int round = 0; round < 15; ++round) {
            QProcess first;
            QProcess second;
            // Both children are started before either is waited on, so their start-ups overlap.
            for (QProcess *child : {&first, &second}) {
                child->setWorkingDirectory(exeDir_);
                child->start(Tool(), {QStringLiteral("startup"), exeDir_});
            }
            for (QProcess *child : {&first, &second}) {
                QVERIFY(child->waitForFinished(30000));
                QVERIFY2(child->exitCode() == 0, child->readAllStandardError().constData());
                // Each child prints the number of rows it read, which must be the 50 the bank
                // holds.
                QCOMPARE(child->readAllStandardOutput().trimmed(), QByteArray::number(rows.size()));
            }
        }
        QCOMPARE(ReadAll(exeDir_ + QStringLiteral("faq.db")).left(16), kDisguise);
        QCOMPARE(AllFiles(), QStringList{QStringLiteral("exe/faq.db")});
    }

    void bankPassesTheEnginesIntegrityCheckAfterStartup()
    {
        const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
        if (shell.isEmpty())
            QSKIP("the sqlite3 shell is not installed");
        const QString bank = exeDir_ + QStringLiteral("faq.db");
        questionbank::CreateBank(bank, TaggedRows(QStringLiteral("I"), 200), kPassword);
        CurrentDirectory cwd(exeDir_);
        {
            Connection connection;
            questionbank::PrepareQuestionBank(connection, exeDir_);
            Query query(connection);
            platform::db::AllOrNothing(connection, "test", [&] {
                for (int i = 0; i < 300; ++i)
                    questionbank::RunAppendSequence(connection, QStringLiteral("新题%1").arg(i), QString(500, QChar(0x7B54)));
            });
            // The pattern '新题1%' matches 新题1, 新题10 to 19 and 新题100 to 199, which is 1 + 10 + 100 =
            // 111 rows deleted, leaving free pages behind.
            platform::db::RunCommandSequence(query, QStringLiteral("delete from t_faq where question like '新题1%'"));
        }
        QByteArray bytes = ReadAll(bank);
        QCOMPARE(bytes.left(16), kDisguise);
        // In a copy only, the disguise header is swapped for SQLite's standard one, so the stock
        // sqlite3 shell can open the file.
        bytes.replace(0, 16, QByteArray("SQLite format 3\0", 16));
        const QString copy = otherDir_ + QStringLiteral("copy.db");
        QFile out(copy);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        out.close();

        auto shellSays = [&](const QString &sql) {
            QProcess process;
            process.start(shell, {copy, sql});
            process.waitForFinished(30000);
            return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
        };
        QCOMPARE(shellSays(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        // The shell prints 1 when the number of rows in t_faq equals the n stored in
        // orvalin_count.
        QCOMPARE(shellSays(QStringLiteral("select count(*) = (select n from orvalin_count) from t_faq")),
                 QStringLiteral("1"));
    }
};

QTEST_MAIN(StoreStartupTest)
#include "store_startup_test.moc"
