// Where the question bank lives: beside the executable when that folder can
// be written and holds a bank or is no installation, otherwise in the user's
// data folder, where the first start puts a writable copy of the shipped bank
// and later starts keep the user's own.
#include "platform/db/connection.h"
#include "platform/error.h"
#include "questionbank/store/bank_access.h"
#include "questionbank/store/bank_file.h"
#include "questionbank/store/bank_place.h"
#include "questionbank/store/startup.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Lays out a program folder, a user data folder and an installed bank under
// one temporary directory. File contents are tags, compared after the fact.
struct Folders {
    QTemporaryDir root;
    questionbank::BankSources sources{root.filePath(QStringLiteral("program")),
                                      root.filePath(QStringLiteral("home/data/Orvalin")),
                                      root.filePath(QStringLiteral("share/orvalin/faq.db"))};

    // "program/faq.db=P" writes P to that file.
    void Plant(const QString &entry) const
    {
        const QString relative = entry.section(QLatin1Char('='), 0, 0);
        const QString path = root.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(entry.section(QLatin1Char('='), 1).toUtf8());
    }
    QString Read(const QString &relative) const
    {
        QFile file(root.filePath(relative));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<none>");
    }
};

} // namespace

class BankPlaceTest : public QObject {
    Q_OBJECT
private slots:
    void choosesTheFolderAndPutsTheFirstCopy_data();
    void choosesTheFolderAndPutsTheFirstCopy();
    void theUsersCopyOfAReadOnlyBankTakesWrites();
    void aCopyThatCannotBeMadeSaysWhereAndLeavesNoHalfBank();
    void aWritableFolderIsSeenAsSuch();
    void aBankDeliveredIntoTheUsersFolderIsTakenUp();
};

void BankPlaceTest::choosesTheFolderAndPutsTheFirstCopy_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("programFolderWritable");
    QTest::addColumn<bool>("programBankWritable"); // the bank in the program's folder, when there is one
    QTest::addColumn<bool>("expectUserData");
    QTest::addColumn<QString>("expectUserBank"); // content of the user's faq.db afterwards

    const QString installed = QStringLiteral("share/orvalin/faq.db=I");
    QTest::newRow("own folder with a bank")
        << QStringList{installed, QStringLiteral("program/faq.db=P")} << true << true << false << QStringLiteral("<none>");
    QTest::newRow("own folder writable, no bank, nothing installed (the build folder)")
        << QStringList{} << true << true << false << QStringLiteral("<none>");
    QTest::newRow("own folder writable, no bank, installed (a prefix in the home folder)")
        << QStringList{installed} << true << true << true << QStringLiteral("I");
    QTest::newRow("read-only folder, first start: the installed bank is copied")
        << QStringList{installed} << false << true << true << QStringLiteral("I");
    QTest::newRow("read-only folder, the user's copy is kept")
        << QStringList{installed, QStringLiteral("home/data/Orvalin/faq.db=U")} << false << true << true
        << QStringLiteral("U");
    QTest::newRow("writable folder holding a read-only bank: that bank is copied")
        << QStringList{installed, QStringLiteral("program/faq.db=P")} << true << false << true << QStringLiteral("P");
    QTest::newRow("read-only folder holding a bank: that bank is copied")
        << QStringList{installed, QStringLiteral("program/faq.db=P")} << false << true << true << QStringLiteral("P");
    QTest::newRow("read-only folder, a delivered faq.mdb waits in the user's folder")
        << QStringList{installed, QStringLiteral("home/data/Orvalin/faq.mdb=M")} << false << true << true
        << QStringLiteral("<none>");
    QTest::newRow("read-only folder, Temp.db left in the user's folder")
        << QStringList{installed, QStringLiteral("home/data/Orvalin/Temp.db=T")} << false << true << true
        << QStringLiteral("<none>");
    QTest::newRow("read-only folder, nothing installed: nothing to copy")
        << QStringList{} << false << true << true << QStringLiteral("<none>");
}

void BankPlaceTest::choosesTheFolderAndPutsTheFirstCopy()
{
    QFETCH(QStringList, files);
    QFETCH(bool, programFolderWritable);
    QFETCH(bool, programBankWritable);
    QFETCH(bool, expectUserData);
    QFETCH(QString, expectUserBank);

    Folders f;
    QDir().mkpath(f.sources.programFolder);
    for (const QString &file : files)
        f.Plant(file);
    const QStringList programFilesBefore = QDir(f.sources.programFolder).entryList(QDir::Files);

    const QString programBank = f.sources.programFolder + QStringLiteral("/faq.db");
    const questionbank::BankPlace place = questionbank::ChooseBankPlace(f.sources, [&](const QString &path) {
        if (path == programBank)
            return programBankWritable;
        return path == f.sources.programFolder && programFolderWritable;
    });
    QCOMPARE(place.kind == questionbank::BankPlace::kUserData, expectUserData);
    QCOMPARE(place.folder, (expectUserData ? f.sources.userDataFolder : f.sources.programFolder) + QLatin1Char('/'));
    // A delivered bank: the current directory beside the executable, the
    // bank's own folder in the user's data.
    QCOMPARE(place.DeliveryFolder(), expectUserData ? place.folder : QString());

    questionbank::PutFirstUserBank(place, f.sources);
    QCOMPARE(f.Read(QStringLiteral("home/data/Orvalin/faq.db")), expectUserBank);
    // The program's folder and the installed bank are only ever read.
    QCOMPARE(QDir(f.sources.programFolder).entryList(QDir::Files), programFilesBefore);
    if (files.contains(QStringLiteral("share/orvalin/faq.db=I")))
        QCOMPARE(f.Read(QStringLiteral("share/orvalin/faq.db")), QStringLiteral("I"));
    QVERIFY(!QFileInfo::exists(f.sources.userDataFolder + QStringLiteral("/faq.db.copying")));
}

void BankPlaceTest::theUsersCopyOfAReadOnlyBankTakesWrites()
{
    Folders f;
    f.Plant(QStringLiteral("share/orvalin/faq.db=I"));
    QFile::setPermissions(f.sources.installedBank, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    const questionbank::BankPlace place{f.sources.userDataFolder + QLatin1Char('/'), questionbank::BankPlace::kUserData};
    questionbank::PutFirstUserBank(place, f.sources);
    QVERIFY(QFile::permissions(place.folder + QStringLiteral("faq.db")) & QFile::WriteOwner);
}

void BankPlaceTest::aCopyThatCannotBeMadeSaysWhereAndLeavesNoHalfBank()
{
    Folders f;
    f.Plant(QStringLiteral("share/orvalin/faq.db=I"));
    // The user's data folder cannot be made: a file stands where it should be.
    f.Plant(QStringLiteral("home/data=not a folder"));
    const questionbank::BankPlace place{f.sources.userDataFolder + QLatin1Char('/'), questionbank::BankPlace::kUserData};
    try {
        questionbank::PutFirstUserBank(place, f.sources);
        QFAIL("no error raised");
    } catch (const platform::Error &error) {
        QVERIFY2(error.message().startsWith(QStringLiteral("无法把题库复制到")), qPrintable(error.message()));
        QVERIFY(error.message().contains(QDir::toNativeSeparators(place.folder + QStringLiteral("faq.db"))));
    }
    QCOMPARE(f.Read(QStringLiteral("home/data")), QStringLiteral("not a folder"));
    QCOMPARE(f.Read(QStringLiteral("share/orvalin/faq.db")), QStringLiteral("I"));
}

void BankPlaceTest::aWritableFolderIsSeenAsSuch()
{
    QTemporaryDir dir;
    QVERIFY(questionbank::FolderIsWritable(dir.path()));
    QVERIFY(!questionbank::FolderIsWritable(dir.filePath(QStringLiteral("missing"))));
    QVERIFY(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

void BankPlaceTest::aBankDeliveredIntoTheUsersFolderIsTakenUp()
{
    Folders f;
    f.Plant(QStringLiteral("share/orvalin/faq.db=I"));
    QDir().mkpath(f.sources.userDataFolder);
    const QString password = QString::fromLatin1(questionbank::kDatabasePassword);
    questionbank::CreateBank(f.sources.userDataFolder + QStringLiteral("/faq.mdb"),
                             {{QStringLiteral("送来的题"), QStringLiteral("答案")}}, password);

    const questionbank::BankPlace place = questionbank::ChooseBankPlace(f.sources, [](const QString &) { return false; });
    questionbank::PutFirstUserBank(place, f.sources); // the delivery is not overwritten by a copy
    platform::db::Connection connection;
    questionbank::PrepareQuestionBank(connection, place.folder, {}, place.DeliveryFolder());
    QCOMPARE(questionbank::ReadAllRows(connection),
             (QList<questionbank::QuestionRow>{{QStringLiteral("送来的题"), QStringLiteral("答案")}}));
    QVERIFY(!QFileInfo::exists(place.folder + QStringLiteral("faq.mdb")));
}

QTEST_GUILESS_MAIN(BankPlaceTest)
#include "bank_place_test.moc"
