// Single-line edit and memo with a 1-pixel border of a chosen colour.
#include "platform/skin/skin.h"

#include <QInputMethodEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <limits>

namespace platform {

namespace {

QString Rgb(const QColor &c)
{
    return c.name(QColor::HexRgb);
}

const QColor kSelection{49, 106, 197};

} // namespace

SkinEdit::SkinEdit(QWidget *parent) : QLineEdit(parent), borderColor_(Qt::black)
{
    // QLineEdit cuts what is typed or pasted at 32 767 characters by default;
    // the program's edits have no limit of their own, so a long answer pasted
    // into an edit is kept whole.
    setMaxLength(std::numeric_limits<int>::max());
    UpdateLook();
}

void SkinEdit::SetBorderColor(const QColor &color)
{
    borderColor_ = color;
    UpdateLook();
}

void SkinEdit::UpdateLook()
{
    setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid %1; background: white; padding: 0px 1px;"
                                 " selection-background-color: %2; selection-color: white; }")
                      .arg(Rgb(borderColor_), Rgb(kSelection)));
}

SkinMemo::SkinMemo(QWidget *parent) : QPlainTextEdit(parent), borderColor_(Qt::black), textColor_(Qt::black)
{
    UpdateLook();
}

void SkinMemo::SetBorderColor(const QColor &color)
{
    borderColor_ = color;
    UpdateLook();
}

void SkinMemo::SetTextColor(const QColor &color)
{
    textColor_ = color;
    UpdateLook();
}

void SkinMemo::UpdateLook()
{
    setStyleSheet(QStringLiteral("QPlainTextEdit { border: 1px solid %1; background: white; color: %2;"
                                 " selection-background-color: %3; selection-color: white; }")
                      .arg(Rgb(borderColor_), Rgb(textColor_), Rgb(kSelection)));
}

QString SkinMemo::Text() const
{
    QStringList blocks;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        blocks.append(b.text());
    return blocks.join(QStringLiteral("\r\n"));
}

void SkinMemo::SetLines(const QStringList &lines)
{
    QString text = lines.join(QLatin1Char('\n'));
    // A last line that is empty needs its own line break to exist.
    if (!lines.isEmpty() && lines.last().isEmpty())
        text += QLatin1Char('\n');
    setPlainText(text);
}

void SkinMemo::AppendLine(const QString &line)
{
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    // Like adding a line to a list of lines: it goes after the last line,
    // into the empty line after a final line break if there is one.
    if (!cursor.block().text().isEmpty())
        cursor.insertBlock();
    cursor.insertText(line);
}

QStringList SkinMemo::Lines() const
{
    QStringList lines;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        lines.append(b.text());
    // The empty line after a final line break is not a line of its own.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void SkinMemo::inputMethodEvent(QInputMethodEvent *event)
{
    if (isReadOnly()) {
        event->ignore();
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

} // namespace platform
