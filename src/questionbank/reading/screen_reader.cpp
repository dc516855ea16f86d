#include "questionbank/reading/screen_reader.h"

#include "platform/error.h"
#include "platform/work_thread.h"
#include "questionbank/reading/question_reading.h"

#include <utility>

namespace questionbank {

// The recognizer and why it could not be made; used on the reader's thread
// only.
class ScreenReaderWorker {
public:
    void Load(const QString &modelDir)
    {
        try {
            recognizer_ = std::make_unique<TextRecognizer>(modelDir);
        } catch (...) {
            loadFailure_ = platform::ExceptionMessage(std::current_exception());
        }
    }

    // What was read; raises platform::Error with the reason nothing could
    // be read.
    PanelReading Read(const QImage &picture)
    {
        if (!recognizer_)
            platform::RaiseError(loadFailure_);
        return ReadQuestion(*recognizer_, picture);
    }

private:
    std::unique_ptr<TextRecognizer> recognizer_;
    QString loadFailure_;
};

ScreenReader::ScreenReader(const QString &modelDir, QObject *parent)
    : QObject(parent),
      modelDir_(modelDir),
      worker_(std::make_shared<ScreenReaderWorker>()),
      thread_(std::make_unique<platform::WorkThread>(QStringLiteral("screen reader")))
{
}

ScreenReader::~ScreenReader()
{
    // The recognizer goes on its own thread, with the pieces not begun.
    thread_->Post([worker = std::exchange(worker_, nullptr)] {});
    thread_.reset();
}

void ScreenReader::LoadModel()
{
    if (modelRequested_)
        return;
    modelRequested_ = true;
    thread_->RunThenCallback(
        this,
        [worker = worker_, modelDir = modelDir_] {
            worker->Load(modelDir);
            return true;
        },
        [this](platform::Outcome<bool>) {
            modelReady_ = true;
            emit ModelLoaded();
        });
}

bool ScreenReader::Read(const QImage &picture)
{
    if (busy_)
        return false;
    busy_ = true;
    // The thread keeps the order: the model is there before the picture is
    // read.
    LoadModel();
    // Whatever the reading meets (a missing model, anything thrown) is said;
    // nothing ends the thread.
    thread_->RunThenCallback(
        this, [worker = worker_, picture] { return worker->Read(picture); },
        [this](platform::Outcome<PanelReading> outcome) {
            busy_ = false;
            if (outcome.Failed())
                emit ReadFailed(outcome.error->message());
            else
                emit TextRead(outcome.value->candidates.value(0), outcome.value->candidates,
                              outcome.value->optionTexts);
        });
    return true;
}

} // namespace questionbank
