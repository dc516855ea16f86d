/*
 * Turns clipboard and selection signals into TextCopied and PictureCopied. A clipboard change is
 * handled at once. Text that is not blank is emitted unless it equals the text last passed to
 * CopiedHere, and an image is looked for only when there is no such text. A selection change only
 * restarts a 400 ms single-shot timer, so a drag gives one take after it stops. The handlers run
 * inside platform::RunGuarded and ask the listening callback before emitting.
 */
#include "questionbank/quick_lookup/clipboard_follower.h"

#include "platform/handler_guard.h"

#include <QClipboard>
#include <QMimeData>

namespace questionbank {

ClipboardFollower::ClipboardFollower(QClipboard *clipboard, std::function<bool()> listening, QObject *parent)
    : QObject(parent), clipboard_(clipboard), listening_(std::move(listening))
{
    selectionSettle_.setSingleShot(true);
    selectionSettle_.setInterval(kSelectionSettleMs);
    connect(&selectionSettle_, &QTimer::timeout, this, [this] { platform::RunGuarded([this] { TakeSelection(); }); });
    connect(clipboard_, &QClipboard::dataChanged, this, [this] { platform::RunGuarded([this] { ClipboardChanged(); }); });
    connect(clipboard_, &QClipboard::selectionChanged, this,
            [this] { platform::RunGuarded([this] { SelectionChanged(); }); });
}

bool ClipboardFollower::SelectionAvailable() const
{
    return clipboard_->supportsSelection();
}

void ClipboardFollower::SetFollowSelection(bool on)
{
    followSelection_ = on;
    if (!on)
        selectionSettle_.stop();
    // A selection made before is not taken up when the switch goes on.
    selectionTaken_ = on && SelectionAvailable() ? clipboard_->text(QClipboard::Selection) : QString();
}

void ClipboardFollower::ClipboardChanged()
{
    if (!followClipboard_ || !listening_())
        return;
    const QString text = clipboard_->text();
    // Whitespace-only text counts as none and falls through to the picture check.
    if (!text.trimmed().isEmpty()) {
        if (text != copiedHere_)
            emit TextCopied(text);
        return;
    }
    // A picture alone: a screenshot tool's copy.
    const QMimeData *data = clipboard_->mimeData();
    if (data == nullptr || !data->hasImage())
        return;
    const QImage picture = qvariant_cast<QImage>(data->imageData());
    if (!picture.isNull())
        emit PictureCopied(picture);
}

void ClipboardFollower::SelectionChanged()
{
    // This program's own selections (the search box's text) are not the
    // player's question.
    if (!followSelection_ || clipboard_->ownsSelection())
        return;
    // start() restarts a running single-shot timer, so the take waits for 400 ms without a change.
    selectionSettle_.start();
}

void ClipboardFollower::TakeSelection()
{
    // The checks are repeated because the switch, the window's listening state or the selection's
    // owner may have changed during the wait.
    if (!followSelection_ || !listening_() || clipboard_->ownsSelection())
        return;
    const QString text = clipboard_->text(QClipboard::Selection);
    // selectionTaken_ keeps the same selection from being emitted twice in a row.
    if (text.trimmed().isEmpty() || text == selectionTaken_ || text == copiedHere_)
        return;
    selectionTaken_ = text;
    emit TextCopied(text);
}

} // namespace questionbank
