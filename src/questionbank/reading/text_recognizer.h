#pragma once

// The text recognizer: Tesseract with its Simplified Chinese model, or, in a
// build without it, a stand-in that says so when it is made.

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <memory>

namespace questionbank {

// Whether this build can read text off pictures at all; without it the
// windows hide the controls that would.
bool TextRecognitionBuilt();

// The model's file name, as the messages name it.
inline constexpr const char *kRecognitionModelFile = "chi_sim.traineddata";

// The folder that holds the model file: `modelDir` when given, else a
// "tessdata" folder beside the executable, else the folder TESSDATA_PREFIX
// names, else where Tesseract's language packages put it. Empty when none
// holds the file (or this build cannot read text). Looks at files only:
// nothing is loaded, so the windows can ask at once.
QString FindRecognitionModel(const QString &modelDir = {});

// What the player is told when the model is missing (or this build cannot
// read text): what is missing and what to install.
QString RecognitionModelMissingMessage();

// A word or a line as the recognizer read it: its text (with the
// recognizer's own blanks), where it lies in the prepared picture, and how
// sure the recognizer is of it (0 to 100).
struct RecognizedWord {
    QString text;
    QRect box;
    float confidence = 0;
};

struct RecognizedLine {
    QString text;
    QRect box;
    float confidence = 0;
    QList<RecognizedWord> words; // left to right
};

// Loading the model takes a fifth of a second and some 40 MB, so one
// recognizer is made once and kept. It is not thread-safe: one thread at a
// time uses it (the screen reader's worker thread).
class TextRecognizer {
public:
    // Loads the model from the folder FindRecognitionModel(modelDir) finds.
    // A model that is missing or cannot be loaded raises platform::Error with
    // RecognitionModelMissingMessage().
    explicit TextRecognizer(const QString &modelDir = {});
    ~TextRecognizer();
    TextRecognizer(const TextRecognizer &) = delete;
    TextRecognizer &operator=(const TextRecognizer &) = delete;

    // The text of a prepared picture (image_preparation.h), as read, with the
    // recognizer's own blanks and line breaks; `confidence`, when given, gets
    // the recognizer's mean confidence in the words it read (0 to 100).
    QString Recognize(const QImage &prepared, int *confidence = nullptr);

    // The lines of a prepared picture, top to bottom, each with its words.
    QList<RecognizedLine> RecognizeLines(const QImage &prepared);

private:
    struct Engine;
    std::unique_ptr<Engine> engine_;
};

} // namespace questionbank
