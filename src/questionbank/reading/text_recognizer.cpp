#include "questionbank/reading/text_recognizer.h"

#include "questionbank/reading/image_preparation.h"
#include "questionbank/reading/recognized_text.h"

namespace questionbank {

namespace {

// Below this mean confidence the recognizer guessed at shapes that are no
// text: questions drawn at 12 to 18 pixels read at 70 or more, the strokes
// of panels and frames, or a line of text cut through, at 30 to 50.
constexpr int kLeastConfidence = 55;

} // namespace

QString ReadQuestionText(TextRecognizer &recognizer, const QImage &picture)
{
    const QImage prepared = PrepareForRecognition(picture);
    if (prepared.isNull())
        return {};
    int confidence = 0;
    const QString text = CleanRecognizedText(recognizer.Recognize(prepared, &confidence));
    if (confidence < kLeastConfidence || !LooksLikeQuestion(text))
        return {};
    return text;
}

} // namespace questionbank
