/*
 * Splits text into runs of ASCII and non-ASCII characters, sending ASCII runs as key clicks and
 * the rest as input-method commit events.
 */
#include "support/type_text.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

namespace {

bool IsAscii(QChar c)
{
    return c.unicode() < 0x80;
}

} // namespace

void CommitText(QWidget *widget, const QString &text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    // sendEvent delivers the event synchronously, so the text is in the widget when this returns.
    QCoreApplication::sendEvent(widget, &event);
}

void TypeText(QWidget *widget, const QString &text)
{
    qsizetype i = 0;
    while (i < text.size()) {
        const bool ascii = IsAscii(text.at(i));
        qsizetype end = i;
        // Grows the run while characters keep the same kind; "ab中文c" gives three runs: "ab", "中文",
        // "c".
        while (end < text.size() && IsAscii(text.at(end)) == ascii)
            ++end;
        const QString run = text.mid(i, end - i);
        if (ascii)
            QTest::keyClicks(widget, run);
        else
            CommitText(widget, run);
        i = end;
    }
}

void TypeReplacing(QWidget *lineEdit, const QString &text)
{
    static_cast<QLineEdit *>(lineEdit)->selectAll();
    CommitText(lineEdit, text);
}
