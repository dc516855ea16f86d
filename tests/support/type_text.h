#pragma once

#include <QString>

class QWidget;

// Types `text` into `widget` as a user would: ASCII through key clicks,
// everything else (Chinese, full-width characters) as an input method's
// committed text, since QTest::keyClicks cannot send non-ASCII characters.
void TypeText(QWidget *widget, const QString &text);

// Sends `text` to `widget` as one input-method commit, whatever characters it
// holds (a selection in the widget is replaced, as by a real input method).
void CommitText(QWidget *widget, const QString &text);

// Replaces the whole text of a line edit by typing: select all, then one
// commit.
void TypeReplacing(QWidget *lineEdit, const QString &text);
