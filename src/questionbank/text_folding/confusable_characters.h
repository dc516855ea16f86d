#pragma once

// Characters of similar shape that the text recognizer takes for each other
// (己/已/巳, 未/末, 土/士, ...): the sets of data/confusable_characters.txt,
// built into the program. The lookup of text read off the screen counts
// them as near-equal when it ranks questions.

#include <QChar>
#include <QHash>
#include <QList>
#include <QString>

namespace questionbank {

// The sets of a table written as data/confusable_characters.txt is: one set
// a line, "#" starting a comment line; each character mapped to the numbers
// of the sets it is in, from 1.
QHash<char16_t, QList<int>> ParseConfusableSets(const QString &table);

// Whether `a` and `b` are different characters of one set of the built-in
// table (a character may be in several sets: 哪 is read as 娜 and as 电, which
// are not taken for each other).
bool AreConfusable(QChar a, QChar b);

} // namespace questionbank
