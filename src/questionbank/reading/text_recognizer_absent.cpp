// The recognizer in builds without Tesseract (ORVALIN_WITH_OCR=OFF): the
// windows hide the reading controls, and the bank tool says why it cannot.
#include "questionbank/reading/text_recognizer.h"

#include "platform/error.h"

namespace questionbank {

bool TextRecognitionBuilt()
{
    return false;
}

struct TextRecognizer::Engine {};

QString FindRecognitionModel(const QString &)
{
    return {};
}

QString RecognitionModelMissingMessage()
{
    return QStringLiteral("这个版本的 Orvalin 不含识字功能，无法从图片读题；请使用含识字功能的版本");
}

TextRecognizer::TextRecognizer(const QString &)
{
    platform::RaiseError(RecognitionModelMissingMessage());
}

TextRecognizer::~TextRecognizer() = default;

QString TextRecognizer::Recognize(const QImage &, int *)
{
    return {};
}

QList<RecognizedLine> TextRecognizer::RecognizeLines(const QImage &)
{
    return {};
}

} // namespace questionbank
