#pragma once

// Which of an exam question's options holds the stored answer.
//
// The game shows a question with up to four options A to D. When the text a
// player read off the screen or pasted carries them, the option holding the
// bank's answer is named the way a player clicks it: "选 C：李渊".
//
// Options are found in text written in any of the usual ways: a letter A to
// D (also full-width, or in brackets) followed by ".", "、", ")" or ":" or a
// blank, all on one line or each on a line of its own; or, without letters,
// the two to four lines after a question that ends in "？" or "：". A reader
// that found the option buttons itself hands their texts over in order
// (OptionsFromTexts).

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace questionbank {

struct AnswerOption {
    QChar letter; // 'A' to 'D'
    QString text; // as written, without its letter and separator
    bool operator==(const AnswerOption &) const = default;
};

// The options written in `text`, A first; none when it carries no run of
// options starting at A (a lone "A." is no option list).
QList<AnswerOption> OptionsInText(const QString &text);

// The options a reader found as separate texts, in the order A to D (at most
// four). A text that starts with its own letter keeps it; the others are
// lettered by their place.
QList<AnswerOption> OptionsFromTexts(const QStringList &texts);

// The option that holds `answer`: the one equal to it once both are folded
// (case, full-width forms, punctuation and blanks do not count), else the one
// holding it or held by it, else one clearly closer to it than the others (a
// character misread). None when no option does, or when two do equally.
std::optional<AnswerOption> OptionHoldingAnswer(const QList<AnswerOption> &options, const QString &answer);

// "选 C：李渊"
QString OptionNamingText(const AnswerOption &option);

// The naming for `answer` in a text read or pasted (OptionsInText), or in the
// option texts a reader found (OptionsFromTexts, used when not empty); empty
// when no option holds the answer.
QString NameOption(const QString &text, const QString &answer, const QStringList &optionTexts = {});

} // namespace questionbank
