#pragma once

// Reads pictures of the screen on a worker thread of its own, so that the
// window never waits for the recognizer: the model (tens of megabytes) is
// loaded there once, when it may be needed (LoadModel, or the first Read),
// not when the reader is made, and every picture is read there. One picture
// at a time: a request made while one is being read is ignored (a second
// press of the reading key while the first is still working).

#include "questionbank/reading/panel_layout.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <memory>

namespace platform {
class WorkThread;
}

namespace questionbank {

class ScreenReaderWorker;

class ScreenReader : public QObject {
    Q_OBJECT
public:
    // `modelDir` as for TextRecognizer (empty: where the model is installed).
    explicit ScreenReader(const QString &modelDir = {}, QObject *parent = nullptr);
    ~ScreenReader() override;

    // Starts loading the model on the reader's thread, unless that has
    // started already. Returns at once.
    void LoadModel();
    // Whether loading the model has been started, and whether it has ended
    // (loaded, or failed: a reading then says why).
    bool ModelRequested() const { return modelRequested_; }
    bool ModelReady() const { return modelReady_; }

    // Starts reading `picture`, loading the model first if that has not
    // started yet. False, and nothing happens, while another picture is
    // being read.
    bool Read(const QImage &picture);
    bool Busy() const { return busy_; }

signals:
    // What was read off the picture: the question's text (all its lines;
    // empty when the picture held none), its candidates (panel_layout.h:
    // the lines and runs of lines to try in the bank, the whole text first)
    // and the option buttons' texts, A to D.
    void TextRead(const QString &text, const QStringList &candidates, const QStringList &optionTexts);
    // The reading could not be done (the model is missing, ...): the message
    // for the player.
    void ReadFailed(const QString &message);
    // Loading the model has ended (ModelReady() is now true).
    void ModelLoaded();

private:
    QString modelDir_;
    std::shared_ptr<ScreenReaderWorker> worker_; // used on thread_ only
    std::unique_ptr<platform::WorkThread> thread_;
    bool busy_ = false;
    bool modelRequested_ = false;
    bool modelReady_ = false;
};

} // namespace questionbank
