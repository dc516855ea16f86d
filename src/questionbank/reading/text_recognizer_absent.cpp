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

TextRecognizer::TextRecognizer(const QString &)
{
    platform::RaiseError(QStringLiteral("这个版本的 Orvalin 不含识字功能，无法从图片读题"));
}

TextRecognizer::~TextRecognizer() = default;

QString TextRecognizer::Recognize(const QImage &, int *)
{
    return {};
}

} // namespace questionbank
