/*
 * Reads questions to merge from another bank or from a text file, and stores those the open bank
 * lacks in one transaction. ReadMergeSource looks at the first header-size bytes: a bank is copied
 * in chunks into a temporary folder, opened there with the built-in password and read in full, so
 * the chosen file is only read; anything else is decoded as text and split into question lines.
 * MergeRows marks duplicates, appends the rest and counts both inside AllOrNothing, so a failure
 * adds no row.
 */
#include "questionbank/store/bank_merge.h"

#include "platform/db/connection.h"
#include "platform/db/savepoint.h"
#include "platform/error.h"
#include "platform/regular_file.h"
#include "questionbank/store/bank_access.h"
#include "questionbank/store/batch_insert.h"
#include "questionbank/store/duplicate_rows.h"
#include "questionbank/store/header_writer.h"
#include "questionbank/store/question_file.h"
#include "questionbank/store/question_lines.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace questionbank {

namespace {

QString Shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

bool IsBankHeader(const QByteArray &head)
{
    // The engine's standard file header, its trailing NUL kept by the explicit length; a bank
    // whose header is neither disguised nor Jet-signed is read as a bank too.
    static const QByteArray kSqliteMagic("SQLite format 3\0", platform::db::kHeaderSize);
    return head == QByteArray(kDisguiseHeader, platform::db::kHeaderSize)
        || head == QByteArray(kJetSignature, platform::db::kHeaderSize)
        || head == kSqliteMagic;
}

[[noreturn]] void RaiseNoScratchCopy(const QString &bank)
{
    platform::RaiseError(QStringLiteral("无法在临时文件夹里写入题库“%1”的副本；请确认磁盘有空间，然后再试一次。")
                             .arg(Shown(bank)));
}

[[noreturn]] void RaiseTooLarge(const QString &bank, qint64 maxBytes)
{
    platform::RaiseError(QStringLiteral("题库文件“%1”超过了 %2 MB 的上限；请确认选对了文件。")
                             .arg(Shown(bank))
                             .arg(maxBytes / (1024 * 1024)));
}

// Copies the rest of the open `from` into a new file `to`, at most
// `maxBytes` bytes.
void CopyOpenFile(QFile &from, const QString &to, qint64 maxBytes)
{
    // A file over the limit is refused before any scratch file is made.
    if (from.size() > maxBytes)
        RaiseTooLarge(from.fileName(), maxBytes);
    QFile copy(to);
    if (!copy.open(QIODevice::WriteOnly))
        RaiseNoScratchCopy(from.fileName());
    constexpr qint64 kChunk = 1 << 20;
    qint64 copied = 0;
    // The loop also stops once more than maxBytes are copied, so a file that grows while being
    // read cannot fill the disk without bound.
    while (!from.atEnd() && copied <= maxBytes) {
        const QByteArray chunk = from.read(kChunk);
        // An empty chunk before the end, or a device error, means the read failed; stopping here
        // keeps a short copy from being opened as a bank.
        if (chunk.isEmpty() || from.error() != QFileDevice::NoError)
            platform::RaiseError(QStringLiteral("读取题库文件“%1”时出错；请确认它可以读取，然后再试一次。")
                                     .arg(Shown(from.fileName())));
        if (copy.write(chunk) != chunk.size())
            RaiseNoScratchCopy(from.fileName());
        copied += chunk.size();
    }
    // Catches a file that grew past the limit after its size was checked.
    if (copied > maxBytes)
        RaiseTooLarge(from.fileName(), maxBytes);
}

// The rows of another bank, read from a copy that carries the Jet signature,
// so the other bank keeps its header and every byte.
QList<QuestionRow> ReadBankRows(QFile &source)
{
    const QString path = source.fileName();
    // The connection lives inside the try below, so it closes before this folder and its copy are
    // deleted on return.
    QTemporaryDir scratch;
    const QString copy = scratch.filePath(QStringLiteral("source.db"));
    if (!scratch.isValid())
        RaiseNoScratchCopy(path);
    CopyOpenFile(source, copy, kMaxMergedBankBytes);
    // The chosen file is not held open while its copy is opened and read.
    source.close();
    try {
        platform::db::Connection connection;
        // OpenBank rewrites the header of the file it opens, which is why the copy is opened and
        // never the chosen file.
        OpenBank(connection, copy, QString::fromLatin1(questionbank::kDatabasePassword));
        return ReadAllRows(connection);
    } catch (const platform::Error &) {
        // Any failure to open or read the copy becomes one message naming the chosen file, not the
        // scratch copy.
        platform::RaiseError(QStringLiteral("“%1”不是能打开的题库（可能已经损坏，或者是别的程序的文件）；"
                                            "请确认选对了文件。")
                                 .arg(Shown(path)));
    }
}

} // namespace

MergeSource ReadMergeSource(const QString &path)
{
    const std::unique_ptr<QFile> file = platform::OpenRegularFile(path);
    // peek leaves the bytes unread, so a text file is still read from its start.
    if (IsBankHeader(file->peek(platform::db::kHeaderSize)))
        return {ReadBankRows(*file), 0};
    const QString text = DecodeQuestionFile(path, platform::ReadAtMost(*file, kMaxQuestionFileBytes));
    MergeSource source;
    for (const QString &line : SplitIntoLines(text)) {
        // Lines "a+b", an empty line and "hello" give one row and linesWithoutPlus 1; blank lines
        // are neither read nor counted.
        if (line.contains(QLatin1Char('+')))
            source.rows.append(SplitQuestionLine(line));
        else if (!line.trimmed().isEmpty())
            ++source.linesWithoutPlus;
    }
    return source;
}

MergeResult MergeRows(platform::db::Connection &connection, const QList<QuestionRow> &rows)
{
    MergeResult result;
    platform::db::AllOrNothing(connection, "merge", [&] {
        // Duplicates are marked inside the transaction, so the check and the insert see the same
        // rows.
        const QList<bool> marks = MarkDuplicates(connection, rows);
        const QList<QuestionRow> fresh = WithoutMarked(rows, marks);
        AppendQuestionRows(connection, fresh);
        result.added = int(fresh.size());
        // Five rows with two marked give added 3 and skipped 2.
        result.skipped = int(rows.size() - fresh.size());
    });
    return result;
}

} // namespace questionbank
