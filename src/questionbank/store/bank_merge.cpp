#include "questionbank/store/bank_merge.h"

#include "platform/db/connection.h"
#include "platform/db/savepoint.h"
#include "platform/error.h"
#include "platform/gbk_text.h"
#include "questionbank/store/bank_access.h"
#include "questionbank/store/batch_insert.h"
#include "questionbank/store/duplicate_rows.h"
#include "questionbank/store/header_writer.h"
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
    static const QByteArray kSqliteMagic("SQLite format 3\0", platform::db::kHeaderSize);
    return head == QByteArray(kDisguiseHeader, platform::db::kHeaderSize)
        || head == QByteArray(kJetSignature, platform::db::kHeaderSize)
        || head == kSqliteMagic;
}

// The rows of another bank, read from a copy that carries the Jet signature,
// so the other bank keeps its header and every byte.
QList<QuestionRow> ReadBankRows(const QString &path)
{
    QTemporaryDir scratch;
    const QString copy = scratch.filePath(QStringLiteral("source.db"));
    if (!scratch.isValid() || !QFile::copy(path, copy))
        platform::RaiseError(QStringLiteral("无法读取题库文件 %1").arg(Shown(path)));
    QFile(copy).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    try {
        platform::db::Connection connection;
        OpenBank(connection, copy, QString::fromLatin1(questionbank::kDatabasePassword));
        return ReadAllRows(connection);
    } catch (const platform::Error &error) {
        platform::RaiseError(QStringLiteral("%1 不是能打开的题库（%2）")
                                 .arg(Shown(path), QString::fromUtf8(error.what())));
    }
}

} // namespace

MergeSource ReadMergeSource(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        platform::RaiseError(QStringLiteral("无法打开文件 %1").arg(Shown(path)));
    if (IsBankHeader(file.peek(platform::db::kHeaderSize))) {
        file.close();
        return {ReadBankRows(path), 0};
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        platform::RaiseError(QStringLiteral("无法读取文件 %1").arg(Shown(path)));

    const platform::DecodedFile decoded = platform::DecodeTextFile(bytes);
    if (decoded.badLine > 0)
        platform::RaiseError(QStringLiteral("文件 %1 的第 %2 行既不是 UTF-8 也不是 GB18030 文字，没有合并任何题目；"
                                            "请把文件另存为 UTF-8 后再合并")
                                 .arg(Shown(path))
                                 .arg(decoded.badLine));
    MergeSource source;
    for (const QString &line : SplitIntoLines(decoded.text)) {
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
        const QList<bool> marks = MarkDuplicates(connection, rows);
        const QList<QuestionRow> fresh = WithoutMarked(rows, marks);
        AppendQuestionRows(connection, fresh);
        result.added = int(fresh.size());
        result.skipped = int(rows.size() - fresh.size());
    });
    return result;
}

} // namespace questionbank
