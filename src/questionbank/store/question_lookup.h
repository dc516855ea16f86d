#pragma once

// The forgiving lookup: the questions of the bank that best match any text
// (a keyword, a whole question read off the screen or pasted, with extra or
// missing characters, other punctuation, blanks, traditional characters or
// wrong characters), best first, each with its score (ranking.h).
//
// Questions holding the whole folded text come first; then, for a run of
// ASCII letters, questions holding consecutive characters with those pinyin
// initials; then approximate matches. It reads the lookup index
// (lookup_index.h), bringing it up to date first, so its cost does not grow
// with the bank.

#include "questionbank/text_folding/ranking.h"

#include <QList>
#include <QString>

namespace platform::db {
class Connection;
}

namespace questionbank {

struct LookupHit {
    qint64 rowid = 0;
    QString question;
    QString answer;
    double score = 0;
};

// How many results the quick-lookup window lists.
inline constexpr int kLookupWindowLimit = 20;

// Up to `limit` questions for `text`, best first; none when nothing matches
// or the text holds no letter, number or symbol. Text read off the screen
// (`origin` Read) is ranked with the characters the recognizer confuses as
// near-equal. A bank that cannot be read raises platform::Error.
QList<LookupHit> LookUpQuestions(platform::db::Connection &connection, const QString &text, int limit,
                                 TextOrigin origin = TextOrigin::Typed);

} // namespace questionbank
