#include "questionbank/reading/question_reading.h"

#include "questionbank/reading/image_preparation.h"

namespace questionbank {

namespace {

// Below this mean confidence the recognizer guessed at shapes that are no
// text: questions drawn at 12 to 18 pixels read at 70 or more, the strokes
// of panels and frames, or a line of text cut through, at 30 to 50.
constexpr int kLeastConfidence = 55;

PanelReading ReadPrepared(TextRecognizer &recognizer, const QImage &picture, const Preparation &how)
{
    const QImage prepared = PrepareForRecognition(picture, how);
    if (prepared.isNull())
        return {};
    return ReadPanelLayout(recognizer.RecognizeLines(prepared));
}

} // namespace

bool IsWeakReading(const PanelReading &reading)
{
    return reading.candidates.isEmpty() || reading.confidence < kSureConfidence;
}

PanelReading ReadQuestion(TextRecognizer &recognizer, const QImage &picture)
{
    PanelReading reading = ReadPrepared(recognizer, picture, Preparation());
    reading.preparations = 1;
    if (IsWeakReading(reading)) {
        PanelReading second = ReadPrepared(recognizer, picture, kSecondPreparation);
        if (!second.candidates.isEmpty() && (reading.candidates.isEmpty() || second.confidence > reading.confidence))
            reading = second;
        reading.preparations = 2;
    }
    if (reading.confidence < kLeastConfidence) {
        PanelReading none;
        none.preparations = reading.preparations;
        return none;
    }
    return reading;
}

QString ReadQuestionText(TextRecognizer &recognizer, const QImage &picture)
{
    return ReadQuestion(recognizer, picture).candidates.value(0);
}

} // namespace questionbank
