/*
 * Turns question and query texts into the forms the forgiving lookup compares. Every function
 * walks its text one code point at a time through ForEachCodePoint, so a character outside the
 * basic plane is handled as one unit, and writes the result back as UTF-16 with Append. FoldText
 * comes first; PinyinInitials, IndexTermsText, IndexTerms and QueryPairs all expect its output.
 * IsInitialsRun tells whether a folded query can be tried against the initials. Simplification and
 * initials come from the generated fold_tables, which cover only the kFirst..kLast block.
 */
#include "questionbank/text_folding/text_fold.h"

#include "questionbank/text_folding/fold_tables.h"

#include <QSet>
#include <algorithm>

namespace questionbank {

namespace {

// Calls `visit` with each code point of `text`; a lone surrogate passes as it is.
template <typename Visit>
void ForEachCodePoint(const QString &text, Visit visit)
{
    // A high surrogate followed by a low one is joined into one code point and i skips the low
    // unit: "😀" gives 0x1F600 once. A high surrogate at the end, or one not followed by a low
    // surrogate, and a lone low surrogate, are each passed as their own unit value.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            visit(QChar::surrogateToUcs4(c, text.at(i + 1)));
            ++i;
        } else {
            visit(char32_t(c.unicode()));
        }
    }
}

char32_t Simplified(char32_t c)
{
    // Only characters in the table's block can have an entry. Anything else, including every code
    // point beyond the basic plane, comes back unchanged without a search.
    if (c < fold_tables::kFirst || c > fold_tables::kLast)
        return c;
    const fold_tables::SimplifiedPair *begin = fold_tables::kSimplified;
    const fold_tables::SimplifiedPair *end = begin + fold_tables::kSimplifiedCount;
    // The binary search needs kSimplified sorted by its traditional character. lower_bound finds
    // the first pair not below c, and the equality test below decides whether that pair is c's
    // own.
    const auto found = std::lower_bound(begin, end, c, [](const fold_tables::SimplifiedPair &p, char32_t key) {
        return p.traditional < key;
    });
    return found != end && found->traditional == c ? found->simplified : c;
}

bool Kept(char32_t c)
{
    // Combining marks, punctuation, separators, control and format characters all reach the
    // default case and are dropped.
    switch (QChar::category(c)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
    case QChar::Symbol_Math:
    case QChar::Symbol_Currency:
    case QChar::Symbol_Modifier:
    case QChar::Symbol_Other:
        return true;
    default:
        return false;
    }
}

void Append(QString &text, char32_t c)
{
    // Code points above U+FFFF take a high and a low surrogate, in that order.
    if (QChar::requiresSurrogates(c)) {
        text.append(QChar(QChar::highSurrogate(c)));
        text.append(QChar(QChar::lowSurrogate(c)));
    } else {
        text.append(QChar(char16_t(c)));
    }
}

// The letters and numbers of a folded text, each as its own string (a
// character outside the basic plane takes two UTF-16 units).
QStringList TermCharacters(const QString &folded)
{
    QStringList characters;
    ForEachCodePoint(folded, [&](char32_t c) {
        if (QChar::isLetterOrNumber(c)) {
            QString one;
            Append(one, c);
            characters.append(one);
        }
    });
    return characters;
}

} // namespace

QString FoldText(const QString &text)
{
    const QString plain = text.normalized(QString::NormalizationForm_KC);
    QString folded;
    folded.reserve(plain.size());
    ForEachCodePoint(plain, [&](char32_t c) {
        // A dropped character leaves no gap. For example, "a-b" folds to "ab", while "a+b" keeps
        // its "+" because the plus sign is a math symbol.
        if (Kept(c))
            Append(folded, QChar::toLower(Simplified(c)));
    });
    return folded;
}

QString PinyinInitials(const QString &folded)
{
    // The result has exactly as many units as folded, so a position in one is the same position in
    // the other. The two units of a surrogate pair are neither in the block nor ASCII, so each
    // gets a '.'.
    QString initials(folded.size(), QLatin1Char('.'));
    for (qsizetype i = 0; i < folded.size(); ++i) {
        const char16_t c = folded.at(i).unicode();
        // Upper-case ASCII cannot occur here, because FoldText lower-cases. Only a-z and 0-9 are
        // copied.
        if (c >= fold_tables::kFirst && c <= fold_tables::kLast)
            initials[i] = QLatin1Char(fold_tables::kInitials[c - fold_tables::kFirst]);
        else if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
            initials[i] = QChar(c);
    }
    return initials;
}

QStringList IndexTerms(const QString &folded)
{
    // SkipEmptyParts makes an empty or symbol-only text give an empty list rather than one empty
    // string.
    return IndexTermsText(folded).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

QString IndexTermsText(const QString &folded)
{
    QString terms;
    // Each character appears in at most two terms, and each term is followed by a blank, so about
    // three units per input unit is enough.
    terms.reserve(folded.size() * 3);
    char32_t previous = 0; // the last letter or number seen
    bool any = false;
    ForEachCodePoint(folded, [&](char32_t c) {
        // Symbols are skipped without ending the run, so the characters on either side of a symbol
        // form a pair: "a+b" gives "ab b".
        if (!QChar::isLetterOrNumber(c))
            return;
        // A pair is written only once a character has come before this one. For example, "甲乙丙"
        // gives "甲乙 乙丙 " and then the closing "丙".
        if (any) {
            Append(terms, previous);
            Append(terms, c);
            terms += QLatin1Char(' ');
        }
        previous = c;
        any = true;
    });
    // Adds the last letter or number on its own. A text without one gives an empty string.
    if (any)
        Append(terms, previous);
    return terms;
}

QStringList QueryPairs(const QString &folded)
{
    // Symbols are left out here too, so the query's pairs line up with the stored terms.
    const QStringList characters = TermCharacters(folded);
    QStringList pairs;
    QSet<QString> seen;
    // With fewer than two letters or numbers the loop never runs, so a one-character query gives
    // no pairs. For example, "甲乙甲乙" gives "甲乙" and "乙甲", and the second "甲乙" is skipped as already
    // seen.
    for (qsizetype i = 0; i + 1 < characters.size(); ++i) {
        QString pair = characters.at(i) + characters.at(i + 1);
        if (!seen.contains(pair)) {
            seen.insert(pair);
            pairs.append(std::move(pair));
        }
    }
    return pairs;
}

bool IsInitialsRun(const QString &folded)
{
    // An empty text is not a run. Any unit outside a-z, digits included, means the text is not
    // one.
    return !folded.isEmpty() && std::all_of(folded.begin(), folded.end(), [](QChar c) {
        return c.unicode() >= u'a' && c.unicode() <= u'z';
    });
}

} // namespace questionbank
