#pragma once

// What the lines read off a game's exam panel are: the panel's title and
// timer ("科举考试", "剩余27秒", "第3题"), the option buttons ("A. 李渊" ...,
// laid out in a row or a 2 x 2 grid), and the question, which may span
// several lines. The lookup is tried on the question's candidates (each
// line and each run of adjacent lines, numbering such as "3." or "第3题："
// taken off), never on the glued whole; the option texts go to the naming of
// the option that holds the answer.

#include "questionbank/reading/text_recognizer.h"

#include <QRect>
#include <QString>
#include <QStringList>

namespace questionbank {

// A piece of a line standing apart from the rest of it (a gap of more than
// a character or so): the title and the timer on one line, two option
// buttons side by side.
struct LinePiece {
    QString text; // cleaned (recognized_text.h)
    QRect box;
    float confidence = 0;
    int line = 0; // which line it belongs to, top to bottom
};

enum class PieceKind { Question, Chrome, Option };

// The pieces of the recognizer's lines, in reading order; pieces that hold
// no letter, digit or Chinese character (the strokes of a frame) are left out.
QList<LinePiece> SplitIntoPieces(const QList<RecognizedLine> &lines);

// Whether a piece is a title, a timer or a question number standing alone.
bool IsChrome(const QString &piece);
// The option letter a piece starts with ("A. 李渊", "Ｂ、", "(C)"), or a null
// character.
QChar OptionLetter(const QString &piece);
// `question` without a leading number: "3." "3、" "第3题：" "(3)".
QString WithoutNumbering(const QString &question);

struct PanelReading {
    // The question's candidates: the whole question text first (every
    // question piece in reading order), then each line and each run of
    // adjacent lines. Empty when the panel holds no question.
    QStringList candidates;
    QStringList optionTexts; // the option buttons, in order ("A. 李渊", ...)
    float confidence = 0;    // the recognizer's mean confidence in the question
    int preparations = 0;    // how many preparations were read (question_reading.h)
};

PanelReading ReadPanelLayout(const QList<RecognizedLine> &lines);

} // namespace questionbank
