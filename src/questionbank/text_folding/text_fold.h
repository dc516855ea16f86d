#pragma once

// The text forms the forgiving lookup compares, computed once per question
// when it is stored and once per query:
//  - the folded text: compatibility forms made plain (full-width letters,
//    digits and "？" become ASCII), traditional characters simplified, lower
//    case, and everything that is neither a letter, a number nor a symbol
//    (punctuation, blanks, control characters) dropped;
//  - the pinyin initials of a folded text, one letter per character;
//  - the index terms of a folded text: neighbouring pairs of its letters and
//    numbers.

#include <QString>
#include <QStringList>

namespace questionbank {

QString FoldText(const QString &text);

// One character per UTF-16 unit of `folded`: the first letter of a Chinese
// character's pinyin, an ASCII letter or digit as it is, "." for anything
// else. So a run of initials found at position i stands for the characters
// of `folded` from position i on.
QString PinyinInitials(const QString &folded);

// The search terms of a folded text: every pair of neighbouring letters or
// numbers (symbols are skipped over), and the last letter or number alone,
// so that every character of the text begins at least one term. A text with
// a single letter or number gives that character alone.
QStringList IndexTerms(const QString &folded);

// The same terms as one text, separated by blanks: the form the index
// stores, built without a string per character (it runs for every stored
// question).
QString IndexTermsText(const QString &folded);

// The distinct pairs of a folded query, in order of first appearance.
QStringList QueryPairs(const QString &folded);

// Whether `text` (already folded) is a run of ASCII letters that may be
// pinyin initials.
bool IsInitialsRun(const QString &folded);

} // namespace questionbank
