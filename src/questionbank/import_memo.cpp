/*
 * A memo that also takes drops of local files. ReadTextFile opens a file, reads all its bytes and
 * decodes them with platform::DecodeTextFile. Failing to open or read is reported through
 * platform::RaiseError, with the path in the platform's separators. On a drop where every URL is
 * local, InsertFiles reads the files in order, joins their texts and inserts them once at the
 * cursor, inside platform::RunGuarded. Other drops go to the base memo.
 */
#include "questionbank/import_memo.h"

#include "platform/error.h"
#include "platform/gbk_text.h"
#include "platform/handler_guard.h"

#include <QDir>
#include <QFile>
#include <QMimeData>

namespace questionbank {

namespace {

// True only when there is at least one URL and all of them are local files.
bool AllLocalFiles(const QMimeData *source)
{
    if (source == nullptr || !source->hasUrls() || source->urls().isEmpty())
        return false;
    for (const QUrl &url : source->urls()) {
        if (!url.isLocalFile())
            return false;
    }
    return true;
}

} // namespace

QString ReadTextFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        platform::RaiseError(QStringLiteral("Cannot open file %1").arg(QDir::toNativeSeparators(path)));
    const QByteArray bytes = file.readAll();
    // readAll's result does not show a read error, so the file's error state is checked instead.
    // An empty file passes with an empty array.
    if (file.error() != QFileDevice::NoError)
        platform::RaiseError(QStringLiteral("Cannot read file %1").arg(QDir::toNativeSeparators(path)));
    return platform::DecodeTextFile(bytes);
}

ImportMemo::ImportMemo(QWidget *parent) : platform::SkinMemo(parent) {}

void ImportMemo::InsertFiles(const QList<QUrl> &urls)
{
    QString text;
    // Texts are collected first and inserted once, so the memo changes only after every file has
    // been read.
    for (const QUrl &url : urls)
        text += ReadTextFile(url.toLocalFile());
    insertPlainText(text);
}

bool ImportMemo::canInsertFromMimeData(const QMimeData *source) const
{
    return AllLocalFiles(source) || platform::SkinMemo::canInsertFromMimeData(source);
}

void ImportMemo::insertFromMimeData(const QMimeData *source)
{
    if (!AllLocalFiles(source)) {
        platform::SkinMemo::insertFromMimeData(source);
        return;
    }
    // Called from the drop event: errors end here, in the error box.
    const QList<QUrl> urls = source->urls();
    platform::RunGuarded([&] { InsertFiles(urls); });
}

} // namespace questionbank
