#pragma once

// Following what the player copies while 速查 is shown: text copied to the
// clipboard ("跟随剪贴板"), a picture copied there (a screenshot tool's copy,
// read like the question's region), and, where the desktop has one, the
// mouse selection (X11's PRIMARY, text selected anywhere without copying).
// The texts this program put there itself are not followed.

#include <QImage>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

class QClipboard;

namespace questionbank {

class ClipboardFollower : public QObject {
    Q_OBJECT
public:
    // `listening` says whether copies are followed now (the window shown).
    ClipboardFollower(QClipboard *clipboard, std::function<bool()> listening, QObject *parent = nullptr);

    void SetFollowClipboard(bool on) { followClipboard_ = on; }
    void SetFollowSelection(bool on);
    // Whether this desktop has a mouse selection to follow.
    bool SelectionAvailable() const;
    // `text` is going onto the clipboard from this program: not followed.
    void CopiedHere(const QString &text) { copiedHere_ = text; }

    // ---- what the clipboard tells ----
    void ClipboardChanged();
    void SelectionChanged();

    // The selection is taken this long after it last changed: while the
    // mouse drags over a text it changes at every step.
    static constexpr int kSelectionSettleMs = 400;

signals:
    void TextCopied(const QString &text);
    void PictureCopied(const QImage &picture);

private:
    void TakeSelection();

    QClipboard *clipboard_;
    std::function<bool()> listening_;
    bool followClipboard_ = false;
    bool followSelection_ = false;
    QString copiedHere_;
    QString selectionTaken_;
    QTimer selectionSettle_;
};

} // namespace questionbank
