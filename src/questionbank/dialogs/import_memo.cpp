/*
 * A memo that also takes drops of local files. When every dropped URL is a local file, each file
 * is read with ReadQuestionFile, the texts are joined, and the result goes in at the cursor in one
 * insert. Any other drop is left to the base memo. The reading runs inside platform::RunGuarded.
 */
#include "questionbank/dialogs/import_memo.h"

#include "platform/handler_guard.h"
#include "questionbank/store/question_file.h"

#include <QMimeData>

namespace questionbank {

namespace {

// True only when there is at least one URL and every URL is a local file. No URLs, or a mix of
// local and remote ones, gives false.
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

ImportMemo::ImportMemo(QWidget *parent) : platform::SkinMemo(parent) {}

void ImportMemo::InsertFiles(const QList<QUrl> &urls)
{
    // All texts are joined before the single insert, so the memo changes only after every file has
    // been read.
    QString text;
    for (const QUrl &url : urls)
        text += ReadQuestionFile(url.toLocalFile());
    insertPlainText(text);
}

bool ImportMemo::canInsertFromMimeData(const QMimeData *source) const
{
    // Saying yes to local-file drops here makes the memo accept them, whatever the base class
    // would decide.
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
