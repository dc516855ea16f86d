#pragma once

// The whole reading of a picture of the screen: prepared
// (image_preparation.h), recognized line by line, and sorted into the
// question's candidates and the option buttons (panel_layout.h).

#include "questionbank/reading/panel_layout.h"
#include "questionbank/reading/text_recognizer.h"

#include <QImage>

namespace questionbank {

// Of a reading this sure or more (the recognizer's mean confidence in the
// question) the first preparation is kept; a weaker one, or one that found no
// question, is read again in the second preparation (image_preparation.h),
// and the surer of the two is kept.
inline constexpr int kSureConfidence = 75;

bool IsWeakReading(const PanelReading &reading);

// What a picture holds. No candidates when it holds nothing to read: no
// text stands out, or what the recognizer made of it is too unsure or too
// little to be a question (the strokes of a frame, a cut line of text).
PanelReading ReadQuestion(TextRecognizer &recognizer, const QImage &picture);

// The question text of ReadQuestion: its first candidate (all of the
// question's lines), or empty.
QString ReadQuestionText(TextRecognizer &recognizer, const QImage &picture);

} // namespace questionbank
