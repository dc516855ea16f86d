#include "questionbank/reading/text_recognizer.h"

#include "questionbank/reading/image_preparation.h"
#include "questionbank/reading/recognized_text.h"

namespace questionbank {

QString ReadQuestionText(TextRecognizer &recognizer, const QImage &picture)
{
    const QImage prepared = PrepareForRecognition(picture);
    if (prepared.isNull())
        return {};
    return CleanRecognizedText(recognizer.Recognize(prepared));
}

} // namespace questionbank
