/*
 * On the first call of AreConfusable, the built-in table is parsed into a map from each character
 * to the numbers of its sets. Two different characters are confusable when their lists share a
 * number.
 */
#include "questionbank/text_folding/confusable_characters.h"

#include <QStringList>
#include <algorithm>

namespace questionbank {

// The text of data/confusable_characters.txt (generated/confusable_table.cpp).
extern const char *const kConfusableTable;

QHash<char16_t, QList<int>> ParseConfusableSets(const QString &table)
{
    QHash<char16_t, QList<int>> sets;
    int number = 0;
    for (const QString &line : table.split(u'\n')) {
        const QString set = line.trimmed();
        if (set.isEmpty() || set.startsWith(u'#'))
            continue;
        // Sets are numbered from 1 by the lines that hold a set, so blank and comment lines shift
        // no number.
        ++number;
        for (const QChar c : set) {
            if (!c.isSpace() && !sets[c.unicode()].contains(number))
                sets[c.unicode()].append(number);
        }
    }
    return sets;
}

bool AreConfusable(QChar a, QChar b)
{
    static const QHash<char16_t, QList<int>> sets = ParseConfusableSets(QString::fromUtf8(kConfusableTable));
    // A character is never confusable with itself, even when it is in a set.
    if (a == b)
        return false;
    const auto first = sets.constFind(a.unicode());
    if (first == sets.constEnd())
        return false;
    const auto second = sets.constFind(b.unicode());
    if (second == sets.constEnd())
        return false;
    return std::any_of(first->begin(), first->end(), [&](int set) { return second->contains(set); });
}

} // namespace questionbank
