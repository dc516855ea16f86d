// Looking after a bank: correcting, deleting and restoring single rows,
// finding rows the bank already holds, merging another bank or a file of
// lines, and tidying a bank, through the store and through orvalin-bank.

#include "platform/error.h"
#include "platform/gbk_text.h"
#include "questionbank/store/bank_access.h"
#include "questionbank/store/bank_edit.h"
#include "questionbank/store/bank_merge.h"
#include "questionbank/store/bank_tidy.h"
#include "questionbank/store/batch_insert.h"
#include "questionbank/store/duplicate_rows.h"
#include "questionbank/store/question_file.h"
#include "questionbank/store/question_lookup.h"
#include "questionbank/store/question_search.h"
#include "support/bank_headers.h"
#include "support/test_bank.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using questionbank::QuestionRow;
using Rows = QList<QuestionRow>;
using Marks = QList<bool>;

// Registering DuplicateLookup lets it serve as a QTest data column in the _data functions.
Q_DECLARE_METATYPE(questionbank::DuplicateLookup)

namespace {

// The tests below expect these rows to be stored in order as rows 1 to 5. Row 3's question is
// Latin and row 4's is empty, so a search for "题" in the questions hits rows 1, 2 and 5.
const Rows kBank = {{"甲题", "甲答"}, {"乙题", "乙答"}, {"Case", "x"}, {"", "无题"}, {"丙题", "丙答"}};

// Gives an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// If QVERIFY fails here, it returns from this helper only; the calling test goes on and fails on
// its later checks.
void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// exitCode stays -1 when the tool did not finish, which matches neither 0 nor 1.
struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Waits up to 60 seconds. Both output streams are decoded as UTF-8, the encoding the tool writes.
ToolRun RunTool(const QStringList &arguments)
{
    QProcess tool;
    tool.start(QStringLiteral(ORVALIN_BIN_DIR "/orvalin-bank"), arguments);
    ToolRun run;
    if (!tool.waitForFinished(60000))
        return run;
    run.exitCode = tool.exitCode();
    run.out = QString::fromUtf8(tool.readAllStandardOutput());
    run.err = QString::fromUtf8(tool.readAllStandardError());
    return run;
}

// Gives the first id the search lists, or -1 when no question matches.
qint64 IdOf(TestBank &bank, const QString &keyword)
{
    const questionbank::QuestionRows found = questionbank::FindQuestions(bank.Connection(), keyword);
    return found.ids.value(0, -1);
}

} // namespace

// Every slot builds its own TestBank, from kBank or from rows of its own, so no test sees another
// test's changes.
class BankCareTest : public QObject {
    Q_OBJECT

private slots:
    void searchReportsRowIdsInStep();
    void updateAndDeleteOneRowKeepingTheCount();
    void restorePutsTheRowBackInItsPlace();
    void restoreAfterTheIdWasTakenAppends();
    void vanishedRowIsAClearError();
    void shownRowChangesOnlyWhileItHoldsTheShownTexts_data();
    void shownRowChangesOnlyWhileItHoldsTheShownTexts();
    void deletedNumbersAreNotHandedOutAgain_data();
    void deletedNumbersAreNotHandedOutAgain();
    void duplicatesAreMarked_data();
    void duplicatesAreMarked();
    void bothLookupsAgreeOnABankWithoutKeys();
    void duplicatesCompareEveryCharacter_data();
    void duplicatesCompareEveryCharacter();
    void mergeAddsOnlyNewRowsAndTwiceAddsNothing();
    void mergeReadsSources_data();
    void mergeReadsSources();
    void mergeFromAnotherBankLeavesItUntouched();
    void mergeIsAllOrNothing();
    void toolMergesAndReports();
    void toolRefusesBadInputClearly_data();
    void toolRefusesBadInputClearly();
    void toolTidiesOnlyWithApply();
};

void BankCareTest::searchReportsRowIdsInStep()
{
    TestBank bank(kBank);
    using questionbank::SearchPath;
    // Each search path must give the same ids, in row order. "ase" is a three-character keyword
    // that only "Case" contains.
    const struct {
        SearchPath path;
        const char *keyword;
        QList<qint64> ids;
    } cases[] = {{SearchPath::TermRange, "题", {1, 2, 5}},
                 {SearchPath::Scan, "题", {1, 2, 5}},
                 {SearchPath::Trigrams, "ase", {3}}};
    for (const auto &c : cases) {
        const questionbank::QuestionRows found =
            questionbank::FindQuestions(bank.Connection(), QString::fromUtf8(c.keyword), c.path);
        QCOMPARE(found.ids, c.ids);
        QCOMPARE(found.questions.size(), c.ids.size());
    }
}

void BankCareTest::updateAndDeleteOneRowKeepingTheCount()
{
    TestBank bank(kBank);
    const qint64 id = IdOf(bank, QStringLiteral("乙题"));
    // The answer holds a quote and a percent sign, both of which have meaning in SQL text and LIKE
    // patterns.
    questionbank::UpdateQuestion(bank.Connection(), id, {QStringLiteral("乙题（改）"), QStringLiteral("It's 100%")});
    Rows expected = kBank;
    expected[1] = {QStringLiteral("乙题（改）"), QStringLiteral("It's 100%")};
    // The corrected row keeps its place as the second row, and the count stays at five.
    QCOMPARE(bank.Rows(), expected);
    QCOMPARE(bank.Count(), 5);
    // The index follows the new question: the old words are gone, the new found.
    QCOMPARE(IdOf(bank, QStringLiteral("乙题（改")), id);
    // A search for "乙题（" finds only the corrected row.
    QCOMPARE(bank.Search(QStringLiteral("乙题（")).size(), 1);

    // The returned StoredQuestion holds the id and both texts, which is everything RestoreQuestion
    // needs.
    const questionbank::StoredQuestion deleted = questionbank::DeleteQuestion(bank.Connection(), id);
    QCOMPARE(deleted.id, id);
    QCOMPARE(deleted.row, expected.at(1));
    expected.removeAt(1);
    QCOMPARE(bank.Rows(), expected);
    QCOMPARE(bank.Count(), 4);
    QCOMPARE(IdOf(bank, QStringLiteral("乙题（改")), -1);
}

void BankCareTest::restorePutsTheRowBackInItsPlace()
{
    TestBank bank(kBank);
    const questionbank::StoredQuestion deleted =
        questionbank::DeleteQuestion(bank.Connection(), IdOf(bank, QStringLiteral("乙题")));
    // The number is still free, so restoring gives the row back its old id and its place between
    // "甲题" and "Case".
    QCOMPARE(questionbank::RestoreQuestion(bank.Connection(), deleted), deleted.id);
    QCOMPARE(bank.Rows(), kBank);
    QCOMPARE(bank.Count(), 5);
    QCOMPARE(IdOf(bank, QStringLiteral("乙题")), deleted.id);
}

void BankCareTest::restoreAfterTheIdWasTakenAppends()
{
    TestBank bank(kBank);
    // Another program's insert, numbered by the engine, takes the last row's
    // number again.
    const questionbank::StoredQuestion deleted =
        questionbank::DeleteQuestion(bank.Connection(), IdOf(bank, QStringLiteral("丙题")));
    // Row 5 is gone, so the engine numbers this insert 5. RestoreQuestion must then store "丙题"
    // under another number, after "新题".
    bank.Execute(QStringLiteral("INSERT INTO t_faq(question, answer) VALUES('新题', '新答')"));
    const qint64 id = questionbank::RestoreQuestion(bank.Connection(), deleted);
    QVERIFY(id != deleted.id);
    Rows expected = kBank;
    expected.removeLast();
    expected << QuestionRow{"新题", "新答"} << QuestionRow{"丙题", "丙答"};
    QCOMPARE(bank.Rows(), expected);
    QCOMPARE(bank.Count(), 6);
}

void BankCareTest::vanishedRowIsAClearError()
{
    TestBank bank(kBank);
    QVERIFY_THROWS_EXCEPTION(platform::Error,
                             questionbank::UpdateQuestion(bank.Connection(), 99, {"a", "b"}));
    // Both update and delete of row 99 must throw rather than do nothing quietly.
    QVERIFY_THROWS_EXCEPTION(platform::Error, questionbank::DeleteQuestion(bank.Connection(), 99));
    // Runs the delete again to check that the message says the row is no longer in the bank. The
    // bank is compared afterwards to show that the failed calls changed nothing.
    try {
        questionbank::DeleteQuestion(bank.Connection(), 99);
    } catch (const platform::Error &error) {
        QVERIFY(QString::fromUtf8(error.what()).contains(QStringLiteral("已不在题库中")));
    }
    QCOMPARE(bank.Rows(), kBank);
}

// A listed row is corrected or deleted only while it holds the texts the list
// shows; changed or deleted elsewhere (its number even taken by another
// question), it stays as it is now.
void BankCareTest::shownRowChangesOnlyWhileItHoldsTheShownTexts_data()
{
    // The SQL statements are separated by ';', and %1 is replaced by the listed row's id before
    // they run.
    QTest::addColumn<QString>("elsewhere"); // SQL run after the row was listed; %1 its rowid
    QTest::addColumn<bool>("changes");
    const struct {
        const char *name;
        const char *sql;
        bool changes;
    } cases[] = {
        {"as listed", "", true},
        {"listed with a line break, a NUL and a quote", "", true},
        {"question corrected elsewhere", "UPDATE t_faq SET question = '乙题（别处改）' WHERE rowid = %1", false},
        {"answer corrected elsewhere", "UPDATE t_faq SET answer = '别处的答' WHERE rowid = %1", false},
        {"deleted elsewhere", "DELETE FROM t_faq WHERE rowid = %1", false},
        {"deleted, its number taken by another question",
         "DELETE FROM t_faq WHERE rowid = %1; INSERT INTO t_faq(rowid, question, answer) VALUES(%1, '新题', '新答')",
         false},
    };
    // Each case runs twice, once deleting and once correcting: six cases give twelve rows.
    for (const char *operation : {"delete", "correct"}) {
        for (const auto &c : cases)
            QTest::addRow("%s, %s", operation, c.name) << QString::fromUtf8(c.sql) << c.changes;
    }
}

void BankCareTest::shownRowChangesOnlyWhileItHoldsTheShownTexts()
{
    QFETCH(QString, elsewhere);
    QFETCH(bool, changes);
    const bool deleting = QString::fromLatin1(QTest::currentDataTag()).startsWith(QLatin1String("delete"));
    Rows rows = kBank;
    // The row named "NUL" stores a question with CRLF, a NUL and a quote. It must still match
    // exactly what the search returned.
    if (QString::fromLatin1(QTest::currentDataTag()).contains(QLatin1String("NUL")))
        rows[1] = {QStringLiteral("乙题\r\n第二行") + QChar(0) + QStringLiteral("'引号"), QStringLiteral("乙答")};
    TestBank bank(rows);
    // The row as a search lists it.
    const questionbank::QuestionRows listed = questionbank::FindQuestions(bank.Connection(), QStringLiteral("乙题"));
    QCOMPARE(listed.ids.size(), 1);
    // The search gives ids, questions and answers as parallel lists, and index 0 of each belongs
    // to the same row.
    const questionbank::StoredQuestion shown{listed.ids.first(), {listed.questions.first(), listed.answers.first()}};
    QCOMPARE(shown.row, rows.at(1));
    if (!elsewhere.isEmpty()) {
        for (const QString &statement : elsewhere.arg(shown.id).split(QLatin1Char(';')))
            bank.Execute(statement);
    }
    // This is taken after the other program's changes, so the expected rows start from the bank as
    // that program left it.
    const Rows before = bank.Rows();
    const QuestionRow corrected{QStringLiteral("乙题（改）"), QStringLiteral("改过的答")};

    const bool changed = deleting ? questionbank::DeleteShownQuestion(bank.Connection(), shown)
                                  : questionbank::UpdateShownQuestion(bank.Connection(), shown, corrected);
    QCOMPARE(changed, changes);
    Rows expected = before;
    // Only a change that went through alters the expected rows. A row changed or deleted elsewhere
    // stays as the other statements left it.
    if (changes && deleting)
        expected.removeAt(1);
    else if (changes)
        expected[1] = corrected;
    QCOMPARE(bank.Rows(), expected);
    QCOMPARE(bank.Count(), int(expected.size()));
}

// The last row deleted, the next rows the program stores get numbers of
// their own: a list still showing the deleted row cannot reach them. The
// deleted row itself comes back under its number.
void BankCareTest::deletedNumbersAreNotHandedOutAgain_data()
{
    QTest::addColumn<QString>("deletion");
    QTest::addColumn<QString>("store");
    // Four ways of deleting times three ways of storing give twelve rows.
    for (const char *deletion : {"program", "another program", "tidy", "bank made before the mark"}) {
        for (const char *store : {"add", "import", "merge"})
            QTest::addRow("%s deletes, %s", deletion, store) << QString::fromLatin1(deletion) << QString::fromLatin1(store);
    }
}

void BankCareTest::deletedNumbersAreNotHandedOutAgain()
{
    QFETCH(QString, deletion);
    QFETCH(QString, store);
    TestBank bank(kBank);
    platform::db::Connection &connection = bank.Connection();
    if (deletion == QLatin1String("bank made before the mark")) {
        // Dropping the trigger and the mark table leaves a bank without them, as one made before
        // they existed.
        bank.Execute(QStringLiteral("DROP TRIGGER t_faq_rowid_mark"));
        bank.Execute(QStringLiteral("DROP TABLE orvalin_rowid_mark"));
    }
    const qint64 last = IdOf(bank, QStringLiteral("丙题"));
    std::optional<questionbank::StoredQuestion> deleted;
    if (deletion == QLatin1String("another program")) {
        bank.Execute(QStringLiteral("DELETE FROM t_faq WHERE rowid = %1").arg(last));
    } else if (deletion == QLatin1String("tidy")) {
        questionbank::RemoveRows(connection, {last});
    } else {
        // The program's own deletion goes through DeletionUndo, and only the cases that take this
        // path restore the row later.
        questionbank::DeletionUndo undo(connection);
        QVERIFY(undo.Delete({last, {QStringLiteral("丙题"), QStringLiteral("丙答")}}));
        deleted = questionbank::StoredQuestion{last, {QStringLiteral("丙题"), QStringLiteral("丙答")}};
    }
    QCOMPARE(IdOf(bank, QStringLiteral("丙题")), -1);

    const Rows fresh = {{QStringLiteral("新题一"), QStringLiteral("新答一")}, {QStringLiteral("新题二"), QStringLiteral("新答二")}};
    if (store == QLatin1String("add")) {
        for (const QuestionRow &row : fresh)
            questionbank::RunAppendSequence(connection, row.question, row.answer);
    } else if (store == QLatin1String("import")) {
        questionbank::InsertQuestionRows(connection, fresh);
    } else {
        QCOMPARE(questionbank::MergeRows(connection, fresh).added, 2);
    }
    const questionbank::QuestionRows stored = questionbank::FindQuestions(connection, QStringLiteral("新题"));
    // The new rows get last+1 and last+2, not the freed number last: with kBank, that is 6 and 7,
    // not 5.
    QCOMPARE(stored.ids, (QList<qint64>{last + 1, last + 2}));
    // The indexes know the new rows by their numbers.
    for (const QuestionRow &row : fresh) {
        const QList<questionbank::LookupHit> hits = questionbank::LookUpQuestions(connection, row.question, 1);
        QCOMPARE(hits.size(), 1);
        QCOMPARE(hits.first().answer, row.answer);
        // The duplicate lookup knows the new rows as well, so storing one of them again would be
        // marked.
        QCOMPARE(questionbank::MarkDuplicates(connection, {row}), Marks{true});
    }
    if (deleted) {
        // No new row took the freed number, so "丙题" comes back under it.
        QCOMPARE(questionbank::RestoreQuestion(connection, *deleted), last);
        QCOMPARE(IdOf(bank, QStringLiteral("丙题")), last);
    }
    // Five rows minus one deleted plus two new make six, and seven once the deleted row is
    // restored.
    QCOMPARE(bank.Count(), int(kBank.size()) + (deleted ? 2 : 1));
}

void BankCareTest::duplicatesAreMarked_data()
{
    QTest::addColumn<questionbank::DuplicateLookup>("lookup");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<Marks>("marks");
    const Rows rows = {
        {"甲题", "甲答"},   // in the bank
        {"甲题", "别的答"}, // same question, other answer
        {"甲", "甲答"},     // a question the bank's question ends in
        {"case", "x"},      // other case: not the same text
        {"", "无题"},       // empty question in the bank
        {"", "无"},         // empty question, other answer
        {"新题", "新答"},   // new
        {"新题", "新答"},   // repeats the row before
        {"Q\"引号", "a"},   // a quote in the phrase
    };
    const Marks marks = {true, false, false, false, true, false, false, true, false};
    // The key and scan lookups must give the same marks for the same rows.
    QTest::newRow("key") << questionbank::DuplicateLookup::Key << rows << marks;
    QTest::newRow("scan") << questionbank::DuplicateLookup::Scan << rows << marks;
}

void BankCareTest::duplicatesAreMarked()
{
    QFETCH(questionbank::DuplicateLookup, lookup);
    QFETCH(Rows, rows);
    QFETCH(Marks, marks);
    TestBank bank(kBank);
    QCOMPARE(questionbank::MarkDuplicates(bank.Connection(), rows, lookup), marks);
    // Three of the nine rows are marked: the first, the empty question with the bank's own answer,
    // and the repeated "新题". WithoutMarked leaves the other six.
    QCOMPARE(questionbank::CountMarked(marks), 3);
    QCOMPARE(questionbank::WithoutMarked(rows, marks).size(), rows.size() - 3);
    QCOMPARE(bank.Rows(), kBank); // looking changes nothing
}

void BankCareTest::bothLookupsAgreeOnABankWithoutKeys()
{
    TestBank bank(kBank);
    // Without the faq_key table, the default lookup still gives the same marks as in the tests
    // above.
    bank.Execute(QStringLiteral("DROP TABLE faq_key"));
    const Rows rows = {{"乙题", "乙答"}, {"乙题", "x"}};
    QCOMPARE(questionbank::MarkDuplicates(bank.Connection(), rows), (Marks{true, false}));
}

void BankCareTest::duplicatesCompareEveryCharacter_data()
{
    QTest::addColumn<questionbank::DuplicateLookup>("lookup");
    QTest::newRow("key") << questionbank::DuplicateLookup::Key;
    QTest::newRow("scan") << questionbank::DuplicateLookup::Scan;
}

// A text holding a NUL is the same only as the very same text, never as the
// part before its NUL.
void BankCareTest::duplicatesCompareEveryCharacter()
{
    QFETCH(questionbank::DuplicateLookup, lookup);
    const QString nul = QStringLiteral("前") + QChar(0) + QStringLiteral("后");
    // The bank holds "前" and "前\0后". Only the identical NUL text is marked; "前\0" does not match
    // "前", nor "前\0中" "前\0后".
    TestBank bank(kBank + Rows{{"前", "答"}, {nul, "答"}});
    const Rows rows = {{nul, "答"}, {QStringLiteral("前") + QChar(0), "答"}, {QStringLiteral("前") + QChar(0) + "中", "答"}};
    QCOMPARE(questionbank::MarkDuplicates(bank.Connection(), rows, lookup), (Marks{true, false, false}));
}

void BankCareTest::mergeAddsOnlyNewRowsAndTwiceAddsNothing()
{
    TestBank bank(kBank);
    // The first row is already in the bank and the third repeats the second, so two are skipped.
    // The last row is new because its answer differs.
    const Rows source = {{"甲题", "甲答"}, {"丁题", "丁答"}, {"丁题", "丁答"}, {"甲题", "另一个答案"}};
    const questionbank::MergeResult first = questionbank::MergeRows(bank.Connection(), source);
    QCOMPARE(first.added, 2);
    QCOMPARE(first.skipped, 2);
    QCOMPARE(bank.Rows(), (kBank + Rows{{"丁题", "丁答"}, {"甲题", "另一个答案"}}));
    QCOMPARE(bank.Count(), 7);
    QCOMPARE(bank.Search(QStringLiteral("丁题")).size(), 1);

    const questionbank::MergeResult second = questionbank::MergeRows(bank.Connection(), source);
    QCOMPARE(second.added, 0);
    // After the first merge, every row of the source is in the bank, so all four are skipped.
    QCOMPARE(second.skipped, 4);
    QCOMPARE(bank.Count(), 7);
}

void BankCareTest::mergeReadsSources_data()
{
    // Each line splits at its first '+': "#乙+答 + 二" gives the question "#乙" and the answer "答 +
    // 二". The note line counts as one line without '+'; the empty line does not count.
    const QString exported = QStringLiteral("#甲+答案一\r\n#乙+答 + 二\r\n说明行\r\n\r\n");
    const Rows rows = {{"#甲", "答案一"}, {"#乙", "答 + 二"}};
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<int>("withoutPlus");
    QTest::newRow("GB18030 export file") << platform::ToGbk(exported) << rows << 1;
    QTest::newRow("UTF-8") << exported.toUtf8() << rows << 1;
    QTest::newRow("UTF-8 with byte-order mark") << QByteArray("\xEF\xBB\xBF") + exported.toUtf8() << rows << 1;
    // The emoji and the euro sign must come back unchanged after a round trip through the GB18030
    // bytes.
    QTest::newRow("characters GBK lacks, in GB18030")
        << platform::ToGbk(QStringLiteral("😀题+€答")) << Rows{{"😀题", "€答"}} << 0;
    // An empty file is a valid source, with no rows and no lines without '+'.
    QTest::newRow("empty file") << QByteArray() << Rows{} << 0;
}

void BankCareTest::mergeReadsSources()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Rows, rows);
    QFETCH(int, withoutPlus);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("0805201435答案.txt"));
    WriteFile(path, bytes);
    const questionbank::MergeSource source = questionbank::ReadMergeSource(path);
    QCOMPARE(source.rows, rows);
    QCOMPARE(source.linesWithoutPlus, withoutPlus);
}

void BankCareTest::mergeFromAnotherBankLeavesItUntouched()
{
    const TestBank other(Rows{{"甲题", "甲答"}, {"外来题", "外来答"}});
    // Reading another bank as a source leaves every byte of that file as it was.
    const QByteArray before = ReadAll(other.Path());
    const questionbank::MergeSource source = questionbank::ReadMergeSource(other.Path());
    QCOMPARE(source.rows, (Rows{{"甲题", "甲答"}, {"外来题", "外来答"}}));
    QCOMPARE(ReadAll(other.Path()), before);

    TestBank bank(kBank);
    const questionbank::MergeResult result = questionbank::MergeRows(bank.Connection(), source.rows);
    // "甲题/甲答" is already in the bank; only "外来题" is added.
    QCOMPARE(result.added, 1);
    QCOMPARE(result.skipped, 1);
}

void BankCareTest::mergeIsAllOrNothing()
{
    TestBank bank(kBank);
    // Inserts of "坏" fail, and "好", which the merge handles first, must not remain either.
    bank.RefuseInsertsOf(QStringLiteral("坏"));
    QVERIFY_THROWS_EXCEPTION(platform::Error,
                             questionbank::MergeRows(bank.Connection(), {{"好", "1"}, {"坏", "2"}}));
    QCOMPARE(bank.Rows(), kBank);
    QCOMPARE(bank.Count(), 5);
}

void BankCareTest::toolMergesAndReports()
{
    const TestBank target(kBank);
    QTemporaryDir dir;
    const QString lines = dir.filePath(QStringLiteral("lines.txt"));
    WriteFile(lines, platform::ToGbk(QStringLiteral("甲题+甲答\r\n新题+新答\r\n没有加号\r\n")));

    const ToolRun first = RunTool({QStringLiteral("merge"), target.Path(), lines});
    QCOMPARE(first.exitCode, 0);
    QVERIFY2(first.out.contains(QStringLiteral("新增 1 条，跳过 1 条")), qPrintable(first.out));
    QVERIFY(first.out.contains(QStringLiteral("1 行没有“+”")));
    // After the tool has written to the bank, its first 16 bytes still equal kDisguise.
    QCOMPARE(ReadAll(target.Path()).left(16), kDisguise);

    const ToolRun second = RunTool({QStringLiteral("merge"), target.Path(), lines});
    QCOMPARE(second.exitCode, 0);
    // Both the existing row and the row added by the first run are now skipped.
    QVERIFY2(second.out.contains(QStringLiteral("新增 0 条，跳过 2 条")), qPrintable(second.out));

    // A bank as the source, the bank itself included: nothing new.
    const ToolRun self = RunTool({QStringLiteral("merge"), target.Path(), target.Path()});
    QCOMPARE(self.exitCode, 0);
    // The bank now holds six rows, kBank and "新题", and merging it into itself skips them all.
    QVERIFY2(self.out.contains(QStringLiteral("新增 0 条，跳过 6 条")), qPrintable(self.out));
}

void BankCareTest::toolRefusesBadInputClearly_data()
{
    QTest::addColumn<QStringList>("arguments"); // BANK and SOURCE are placeholders
    QTest::addColumn<QString>("message");
    QTest::newRow("missing source") << QStringList{"merge", "BANK", "DIR/missing.txt"} << "无法打开文件";
    QTest::newRow("missing bank") << QStringList{"merge", "DIR/missing.db", "SOURCE"} << "找不到题库";
    QTest::newRow("tidy a missing bank") << QStringList{"tidy", "DIR/missing.db"} << "找不到题库";
    QTest::newRow("a source that looks like a bank but is not")
        << QStringList{"merge", "BANK", "DIR/broken.db"} << "不是能打开的题库";
    // Sources that never end: refused at once, nothing read into memory.
#ifdef Q_OS_UNIX
    QTest::newRow("a pipe as the source") << QStringList{"merge", "BANK", "DIR/pipe"} << "不是普通文件";
    QTest::newRow("a device as the source") << QStringList{"merge", "BANK", "/dev/zero"} << "不是普通文件";
#endif
    QTest::newRow("a source past the size limit") << QStringList{"merge", "BANK", "DIR/large.bin"} << "上限";
    QTest::newRow("a folder as the source") << QStringList{"merge", "BANK", "DIR"} << "不是普通文件";
}

void BankCareTest::toolRefusesBadInputClearly()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const TestBank target(kBank);
    QTemporaryDir dir;
    WriteFile(dir.filePath(QStringLiteral("source.txt")), "新+答\n");
    // broken.db starts like a bank, with kDisguise, and goes on with 100 bytes that no bank holds.
    WriteFile(dir.filePath(QStringLiteral("broken.db")),
              kDisguise + QByteArray(100, 'x'));
#ifdef Q_OS_UNIX
    // A reader of a FIFO with no writer waits forever, so the tool must refuse it before reading.
    QCOMPARE(mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe"))).constData(), 0600), 0);
#endif
    {
        // Sparse: large without taking the disk.
        QFile large(dir.filePath(QStringLiteral("large.bin")));
        QVERIFY(large.open(QIODevice::WriteOnly));
        // One byte over kMaxQuestionFileBytes, set by resizing rather than by writing the bytes.
        QVERIFY(large.resize(questionbank::kMaxQuestionFileBytes + 1));
    }
    const QByteArray before = ReadAll(target.Path());
    for (QString &argument : arguments) {
        argument.replace(QStringLiteral("BANK"), target.Path());
        argument.replace(QStringLiteral("SOURCE"), dir.filePath(QStringLiteral("source.txt")));
        argument.replace(QStringLiteral("DIR"), dir.path());
    }
    const ToolRun run = RunTool(arguments);
    // Each refusal takes main's error path, status 1, rather than the usage status 2, and leaves
    // the target bank's bytes unchanged.
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QCOMPARE(ReadAll(target.Path()), before);
}

void BankCareTest::toolTidiesOnlyWithApply()
{
    // "甲题/甲答" appears three times, two of them extra, and the empty question twice, one extra:
    // three duplicates and two empty questions. Together they are the four rows deleted, leaving
    // the three rows checked below.
    const Rows rows = {{"甲题", "甲答"}, {"", "空题一"}, {"甲题", "甲答"}, {"乙题", "乙答"},
                       {"甲题", "甲答"}, {"乙题", "别的答"}, {"", "空题一"}};
    const TestBank target(rows);
    // The tool writes the backup next to the bank, under the bank's name with ".bak" added.
    const QString backup = target.Path() + QStringLiteral(".bak");

    const QByteArray before = ReadAll(target.Path());
    const ToolRun report = RunTool({QStringLiteral("tidy"), target.Path()});
    QCOMPARE(report.exitCode, 0);
    QVERIFY2(report.out.contains(QStringLiteral("重复的题目（题目和答案都相同）：3 条")), qPrintable(report.out));
    QVERIFY(report.out.contains(QStringLiteral("题目为空：2 条")));
    QVERIFY(report.out.contains(QStringLiteral("--apply")));
    QCOMPARE(ReadAll(target.Path()), before);
    // The report alone writes nothing: the bank is unchanged and there is no backup.
    QVERIFY(!QFile::exists(backup));

    const ToolRun apply = RunTool({QStringLiteral("tidy"), target.Path(), QStringLiteral("--apply")});
    QCOMPARE(apply.exitCode, 0);
    QVERIFY2(apply.out.contains(QStringLiteral("已删除 4 条")), qPrintable(apply.out));
    // The backup is byte-identical to the bank before tidying.
    QCOMPARE(ReadAll(backup), before); // the bank as it was, header and all

    platform::db::Connection connection;
    target.Open(connection);
    QCOMPARE(questionbank::ReadAllRows(connection),
             (Rows{{"甲题", "甲答"}, {"乙题", "乙答"}, {"乙题", "别的答"}}));
    QCOMPARE(questionbank::CountQuestions(connection), 3);
    QCOMPARE(questionbank::FindQuestions(connection, QStringLiteral("甲题")).questions.size(), 1);
    // Closed before the tool opens the bank again, so the tool is the only one holding it.
    connection.SetConnected(false);

    // A tidy bank: nothing to remove, no second backup.
    const ToolRun again = RunTool({QStringLiteral("tidy"), target.Path(), QStringLiteral("--apply")});
    QCOMPARE(again.exitCode, 0);
    QVERIFY(again.out.contains(QStringLiteral("没有要删除的题目")));
    // With nothing to delete no backup is written, so there is no ".bak2" beside the first backup.
    QVERIFY(!QFile::exists(backup + QStringLiteral("2")));

    // The backup is a bank that opens as it was.
    platform::db::Connection restored;
    // The backup opens with the same password and holds all seven original rows, in order.
    questionbank::OpenBank(restored, backup, QString::fromLatin1(questionbank::kDatabasePassword));
    QCOMPARE(questionbank::ReadAllRows(restored), rows);
}

QTEST_GUILESS_MAIN(BankCareTest)
#include "bank_care_test.moc"
