#pragma once

// The text recognizer: Tesseract with its Simplified Chinese model, or, in a
// build without it, a stand-in that says so when it is made.

#include <QImage>
#include <QString>
#include <memory>

namespace questionbank {

// Whether this build can read text off pictures at all; without it the
// windows hide the controls that would.
bool TextRecognitionBuilt();

// The model's file name, as the messages name it.
inline constexpr const char *kRecognitionModelFile = "chi_sim.traineddata";

// Loading the model takes a fifth of a second and some 40 MB, so one
// recognizer is made once and kept. It is not thread-safe: one thread at a
// time uses it (the screen reader's worker thread).
class TextRecognizer {
public:
    // Loads the model from `modelDir`, the folder that holds
    // chi_sim.traineddata. Without a folder: a "tessdata" folder beside the
    // executable when there is one, else where Tesseract's own packages put
    // it. A model that cannot be loaded raises platform::Error with a message
    // for the player.
    explicit TextRecognizer(const QString &modelDir = {});
    ~TextRecognizer();
    TextRecognizer(const TextRecognizer &) = delete;
    TextRecognizer &operator=(const TextRecognizer &) = delete;

    // The text of a prepared picture (image_preparation.h), as read, with the
    // recognizer's own blanks and line breaks; `confidence`, when given, gets
    // the recognizer's mean confidence in the words it read (0 to 100).
    QString Recognize(const QImage &prepared, int *confidence = nullptr);

private:
    struct Engine;
    std::unique_ptr<Engine> engine_;
};

// The whole reading of a picture of the screen: prepared, recognized and
// cleaned (recognized_text.h). Empty when the picture holds nothing to read:
// no text stands out, or what the recognizer made of it is too unsure or too
// little to be a question (the strokes of a frame, a cut line of text).
QString ReadQuestionText(TextRecognizer &recognizer, const QImage &picture);

} // namespace questionbank
