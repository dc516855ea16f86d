#pragma once

// Cleans what the recognizer read off a picture of Chinese text, so that it
// reads as the bank writes its questions and fits the one-line search box:
//  - line breaks and runs of blanks become one blank, none at either end;
//  - no blank next to a Chinese character or full-width punctuation (the
//    recognizer puts blanks between Chinese characters and before "?");
//  - ASCII "? ! , : ; ( )" next to Chinese text become their full-width forms
//    "？！，：；（）";
//  - strokes the recognizer makes of a frame or a cursor ("|", ">", "_", ...)
//    are dropped unless they stand between two ASCII letters or digits.

#include <QString>

namespace questionbank {

QString CleanRecognizedText(const QString &recognized);

// Whether cleaned text can be a question at all: two Chinese characters or
// more, or four letters or digits. What the recognizer makes of a frame, an
// icon or a speck (a character or two, a few marks) cannot.
bool LooksLikeQuestion(const QString &cleaned);

} // namespace questionbank
