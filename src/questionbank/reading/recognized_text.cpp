#include "questionbank/reading/recognized_text.h"

#include <QStringView>

namespace questionbank {

namespace {

// Chinese characters and the punctuation that goes with them: the text in
// which blanks carry no meaning.
bool IsWide(QChar c)
{
    if (c.script() == QChar::Script_Han)
        return true;
    const char16_t u = c.unicode();
    return (u >= 0x2010 && u <= 0x206F) || (u >= 0x3000 && u <= 0x303F) || (u >= 0xFF00 && u <= 0xFFEF);
}

bool IsAsciiWordCharacter(QChar c)
{
    return c.unicode() < 0x80 && c.isLetterOrNumber();
}

QChar FullWidth(QChar c)
{
    switch (c.unicode()) {
    case u'?': return QChar(u'？');
    case u'!': return QChar(u'！');
    case u',': return QChar(u'，');
    case u':': return QChar(u'：');
    case u';': return QChar(u'；');
    case u'(': return QChar(u'（');
    case u')': return QChar(u'）');
    default: return QChar();
    }
}

bool IsStray(QChar c)
{
    return QStringView(u"|<>~`^_\\").contains(c);
}

// The nearest character of `text` from position `from` on (step 1) or
// back (step -1) that is not a blank, or a null character.
QChar NearestNonBlank(const QString &text, qsizetype from, int step)
{
    for (qsizetype j = from; j >= 0 && j < text.size(); j += step) {
        if (text.at(j) != u' ')
            return text.at(j);
    }
    return QChar();
}

} // namespace

QString CleanRecognizedText(const QString &recognized)
{
    QString text = recognized;
    for (QChar &c : text) {
        if (c.isSpace())
            c = u' ';
    }

    // Punctuation and stray strokes, judged by their non-blank neighbours
    // (the one before as already cleaned, so "(乙)!" sees "）").
    QString marked;
    marked.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const QChar before = NearestNonBlank(marked, marked.size() - 1, -1);
        const QChar after = NearestNonBlank(text, i + 1, 1);
        if (IsStray(c) && !(IsAsciiWordCharacter(before) && IsAsciiWordCharacter(after)))
            continue;
        const QChar wide = FullWidth(c);
        if (!wide.isNull() && (IsWide(before) || IsWide(after)))
            marked.append(wide);
        else
            marked.append(c);
    }

    // Blanks: one between two narrow characters, none next to a wide one.
    QString cleaned;
    cleaned.reserve(marked.size());
    bool pendingBlank = false;
    for (const QChar c : marked) {
        if (c == u' ') {
            pendingBlank = !cleaned.isEmpty();
            continue;
        }
        if (pendingBlank && !IsWide(cleaned.back()) && !IsWide(c))
            cleaned.append(u' ');
        pendingBlank = false;
        cleaned.append(c);
    }
    return cleaned;
}

bool LooksLikeQuestion(const QString &cleaned)
{
    int chinese = 0;
    int lettersAndDigits = 0;
    for (const QChar c : cleaned) {
        if (c.script() == QChar::Script_Han)
            ++chinese;
        else if (c.isLetterOrNumber())
            ++lettersAndDigits;
    }
    return chinese >= 2 || lettersAndDigits >= 4;
}

} // namespace questionbank
